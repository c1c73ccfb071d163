# Writes the worker's bundle: one function holding the engine and the
# worker's scripts, pako first. Called with the page (true) it hands back
# the engine's factory; in a worker (false) it starts the worker. The page
# starts workers from the function's own text, so nothing is fetched.
#   cmake -DOUTPUT=... -DENGINE=pelik-engine.js -DSCRIPTS="pako.min.js|a.js|b.js" -P WorkerBundle.cmake
file(READ ${ENGINE} engine)
string(REPLACE "|" ";" scripts "${SCRIPTS}")
list(POP_FRONT scripts pako_script)
file(READ ${pako_script} pako)
set(text "// Made by the build from pako, the engine and web/worker/: do not edit.\n")
string(APPEND text "function pelikWorkerScope(forThePage) {\n${pako}\n${engine}\n")
string(APPEND text "if (forThePage) return createPelikEngine;\n")
foreach(script IN LISTS scripts)
  file(READ ${script} source)
  string(APPEND text "${source}\n")
endforeach()
string(APPEND text "}\n")
file(WRITE ${OUTPUT}.new "${text}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
