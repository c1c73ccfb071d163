# Writes the worker's bundle: one function holding the engine and the
# worker's scripts. Called with the page (true) it hands back the engine's
# factory; in a worker (false) it starts the worker. The page starts workers
# from the function's own text, so nothing is fetched.
#   cmake -DOUTPUT=... -DENGINE=pelik-engine.js -DSCRIPTS="a.js|b.js" -P WorkerBundle.cmake
file(READ ${ENGINE} engine)
set(text "// Made by the build from web/worker/ and the engine: do not edit.\n")
string(APPEND text "function pelikWorkerScope(forThePage) {\n${engine}\n")
string(APPEND text "if (forThePage) return createPelikEngine;\n")
string(REPLACE "|" ";" scripts "${SCRIPTS}")
foreach(script IN LISTS scripts)
  file(READ ${script} source)
  string(APPEND text "${source}\n")
endforeach()
string(APPEND text "}\n")
file(WRITE ${OUTPUT}.new "${text}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
