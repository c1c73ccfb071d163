# Installing and packaging: the programs' install rules sit beside their
# targets; this adds the desktop entry, the icon, the runner's man page and
# the Debian package.
include(GNUInstallDirs)

if(PELIK_BUILD_GUI)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/planet-pelik.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/planet-pelik.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# The man page is made from the runner's own --help, so the two cannot
# drift apart. Debian keeps man pages gzipped, without a timestamp.
find_program(PELIK_HELP2MAN help2man)
find_program(PELIK_GZIP gzip)
if(PELIK_HELP2MAN AND PELIK_GZIP)
  set(man_page ${PROJECT_BINARY_DIR}/man/planet-pelik-sim.1)
  add_custom_command(OUTPUT ${man_page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${PELIK_HELP2MAN} --no-info --section=1 --version-string=${PROJECT_VERSION}
      "--name=predator-prey ocean simulation without a window"
      --output=${man_page} $<TARGET_FILE:planet-pelik-sim>
    COMMAND ${PELIK_GZIP} -9nf ${man_page}
    DEPENDS planet-pelik-sim
    COMMENT "Writing the man page of planet-pelik-sim"
    VERBATIM)
  add_custom_target(planet-pelik-sim-man ALL DEPENDS ${man_page}.gz)
  install(FILES ${man_page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
else()
  message(WARNING "help2man or gzip not found: no man page for planet-pelik-sim (scripts/install-deps.sh installs them)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME planet-pelik)
set(CPACK_PACKAGE_VENDOR "Planet Pelik")
set(CPACK_PACKAGE_CONTACT "Planet Pelik developers <planet-pelik@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "predator-prey ocean simulation of fish and sharks")
set(CPACK_PACKAGE_DESCRIPTION "Fish breed and sharks hunt on a 100 x 100 ocean that wraps at its edges.
planet-pelik shows the ocean in a window; planet-pelik-sim runs it without
one, for reproducible batches over many seeds, with CSV counts, SVG plots
and PNG pictures of the ocean.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# dpkg-shlibdeps (dpkg-dev) finds the libraries the programs link; the
# window also loads Qt's platform plugins and asks for Liberation Sans,
# which no linked library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(PELIK_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
endif()
include(CPack)
