# Installing and packaging: the programs' install rules sit beside their
# targets; this adds the desktop entry, the icon, the man pages, the
# copyright file and changelog, and the Debian packages: planet-pelik (the
# programs) and, when the module is built, python3-planet-pelik (the
# planet_pelik module for Debian's python3).
include(GNUInstallDirs)
set(PELIK_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/planet-pelik)
set(PELIK_PYTHON_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/python3-planet-pelik)

if(PELIK_BUILD_GUI)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/planet-pelik.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/planet-pelik.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Debian keeps man pages and changelogs gzipped, without a timestamp.
find_program(PELIK_HELP2MAN help2man)
find_program(PELIK_GZIP gzip)

# A program's man page is made from its own --help and --version, so the
# two cannot drift apart.
# A packaging/PROGRAM.h2m file, where there is one, adds sections of its own.
function(pelik_man_page program summary)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  set(extra ${PROJECT_SOURCE_DIR}/packaging/${program}.h2m)
  set(include)
  if(EXISTS ${extra})
    set(include --include=${extra})
  endif()
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${PELIK_HELP2MAN} --no-info --section=1 --name=${summary} ${include} --output=${page}
      $<TARGET_FILE:${program}>
    COMMAND ${PELIK_GZIP} -9nf ${page}
    DEPENDS ${program} $<$<BOOL:${include}>:${extra}>
    COMMENT "Writing the man page of ${program}"
    VERBATIM)
  add_custom_target(${program}-man ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

if(PELIK_HELP2MAN AND PELIK_GZIP)
  pelik_man_page(planet-pelik-sim "predator-prey ocean simulation without a window")
  if(PELIK_BUILD_GUI)
    pelik_man_page(planet-pelik "predator-prey ocean simulation of fish and sharks")
  endif()
  set(changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/doc
    COMMAND ${PELIK_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the changelog")
  add_custom_target(planet-pelik-changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${PELIK_DOC_DIR})
  if(PELIK_PYTHON_BUILT)
    install(FILES ${changelog} DESTINATION ${PELIK_PYTHON_DOC_DIR} COMPONENT python)
  endif()
else()
  message(WARNING "help2man or gzip not found: no man pages or changelog (scripts/install-deps.sh installs them)")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${PELIK_DOC_DIR})
if(PELIK_PYTHON_BUILT)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${PELIK_PYTHON_DOC_DIR} COMPONENT python)
endif()

set(CPACK_GENERATOR DEB)
# One package per component: the module is a package of its own, as Debian
# ships Python modules, so that the window and the runner do not pull in
# Python, numpy and pandas, nor the module the window's Qt Widgets.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_PACKAGE_NAME planet-pelik)
set(CPACK_DEBIAN_PROGRAM_PACKAGE_NAME planet-pelik)
set(CPACK_PACKAGE_VENDOR "Planet Pelik")
set(CPACK_PACKAGE_CONTACT "Planet Pelik developers <developers@planet-pelik.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "predator-prey ocean simulation of fish and sharks")
set(CPACK_PACKAGE_DESCRIPTION "Fish breed and sharks hunt on a 100 x 100 ocean that wraps at its edges.
planet-pelik shows the ocean in a window; planet-pelik-sim runs it without
one, for reproducible batches over many seeds, with CSV counts, SVG plots
and PNG pictures of the ocean.")
# Each component's package takes its own description; the summary above
# heads both.
set(CPACK_DEBIAN_PROGRAM_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# dpkg-shlibdeps (dpkg-dev) finds the libraries the programs link; the
# window also loads Qt's platform plugins and asks for Liberation Sans,
# which no linked library names.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(PELIK_BUILD_GUI)
  set(CPACK_DEBIAN_PROGRAM_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
endif()
if(PELIK_PYTHON_BUILT)
  list(APPEND CPACK_COMPONENTS_ALL python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-planet-pelik)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  set(CPACK_DEBIAN_PYTHON_DESCRIPTION "The Python 3 module planet_pelik drives the ocean from Python:
one world step by step with its grids as numpy arrays, and the headless
runner's runs and parameter sweeps as pandas DataFrames, on this machine
or spread over a Dask cluster.")
  # The extension is built for this Python version alone.
  math(EXPR next_minor "${PELIK_PYTHON_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= ${PELIK_PYTHON_VERSION}), python3 (<< 3.${next_minor}), python3-numpy, python3-pandas")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-distributed, python3-matplotlib, python3-scipy, python3-tqdm")
endif()
include(CPack)
