# `cmake --install` into a fresh prefix: the programs run from there, and the help page, the
# desktop entry and the icon are where the desktop looks for them.
set(prefix ${WORK}/install-check)
file(REMOVE_RECURSE ${prefix})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc}):\n${out}\n${err}")
endif()
foreach(file bin/duomix bin/duomix-tool share/duomix/help/index.html
             share/applications/duomix.desktop share/icons/hicolor/scalable/apps/duomix.svg)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The installed tool finds the core library beside it.
execute_process(COMMAND ${prefix}/bin/duomix-tool info ${prefix}/none
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(FIND "${out}" "Datei nicht gefunden" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed duomix-tool did not run (${rc}):\n${out}\n${err}")
endif()
file(READ ${prefix}/share/duomix/help/index.html help)
foreach(expected "<h3>Remote-Control Unterstützung</h3>" "STRG + F11" "Schnellstart")
  string(FIND "${help}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "help page without \"${expected}\"")
  endif()
endforeach()
file(REMOVE_RECURSE ${prefix})
