# The page writes no GIF, so the core's animation library is left out of
# its build (see ../CMakeLists.txt) and giflib is not needed.
if(NOT TARGET GIF::GIF)
  add_library(GIF::GIF INTERFACE IMPORTED)
endif()
set(GIF_FOUND TRUE)
set(GIF_VERSION 5)
