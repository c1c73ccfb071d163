# toml++ for the page: Debian's headers (libtomlplusplus-dev), header-only,
# since the library Debian builds is for the host. Only toml++'s own folder
# goes on the include path, through a link, never all of /usr/include,
# which holds the host's C library.
if(NOT TARGET tomlplusplus::tomlplusplus)
  set(toml_headers /usr/include/toml++)
  if(NOT EXISTS ${toml_headers}/toml.h)
    message(FATAL_ERROR "toml++'s headers are not in ${toml_headers} (Debian: libtomlplusplus-dev)")
  endif()
  set(toml_include ${CMAKE_BINARY_DIR}/toml-include)
  file(MAKE_DIRECTORY ${toml_include})
  file(CREATE_LINK ${toml_headers} ${toml_include}/toml++ SYMBOLIC)
  add_library(tomlplusplus::tomlplusplus INTERFACE IMPORTED)
  set_target_properties(tomlplusplus::tomlplusplus PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${toml_include}
    INTERFACE_COMPILE_DEFINITIONS TOML_HEADER_ONLY=1)
endif()
