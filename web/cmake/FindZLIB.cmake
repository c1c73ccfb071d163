# In the page, the core's zlib is the shim in web/zlib: the same calls,
# without a library to link (Emscripten's own port would be downloaded).
if(NOT TARGET ZLIB::ZLIB)
  add_library(ZLIB::ZLIB ALIAS pelik_web_zlib)
endif()
set(ZLIB_FOUND TRUE)
set(ZLIB_INCLUDE_DIRS ${CMAKE_CURRENT_LIST_DIR}/../zlib)
set(ZLIB_LIBRARIES pelik_web_zlib)
