# Configures the page's own project with Emscripten, once, and builds it.
#   cmake -DEMCMAKE=... -DSOURCE=web -DBINARY=build/web -DWARNINGS_AS_ERRORS=ON -P BuildPage.cmake
if(NOT EXISTS ${BINARY}/build.ninja)
  execute_process(COMMAND ${EMCMAKE} ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G Ninja
    -DPELIK_WARNINGS_AS_ERRORS=${WARNINGS_AS_ERRORS} COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} COMMAND_ERROR_IS_FATAL ANY)
