# How every object of the page is compiled and linked; objects must agree on
# exceptions, so these apply to the core's libraries as well.
#
# -fexceptions: the core reports damaged files and bad input with
# exceptions, which Emscripten would otherwise turn into an abort.
# -mbulk-memory: a column's copy is one memory.copy instruction instead of
# a call out to JavaScript.
add_compile_options(-fexceptions -mbulk-memory)
# What Emscripten's C++ library lacks of C++20 (see the header).
add_compile_options(-include ${CMAKE_CURRENT_LIST_DIR}/../compat/library_gaps.h)
add_link_options(-fexceptions -mbulk-memory)
# Emscripten's JavaScript optimiser needs acorn, which Debian keeps here.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
