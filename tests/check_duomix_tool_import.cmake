# duomix-tool import reads a folder into the database without a window; a second run finds
# nothing new, and the database it leaves loads cleanly.
set(dir ${WORK}/duomix-tool-import)
file(REMOVE_RECURSE ${dir})
file(WRITE ${dir}/music/a/eins.mp3 "kein Ton")
file(WRITE ${dir}/music/b/zwei.wav "kein Ton")
file(WRITE ${dir}/music/b/notiz.txt "x")
set(run ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${dir}/config XDG_DATA_HOME=${dir}/share ${TOOL})
include(${CMAKE_CURRENT_LIST_DIR}/ToolOutput.cmake)

execute_process(COMMAND ${run} import ${dir}/music --data ${dir}/data OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "first import failed (${rc}):\n${out}\n${err}")
endif()
expect_output("first import" "${out}" "\"2\" Titel wurden Importiert")

execute_process(COMMAND ${run} import ${dir}/music --data ${dir}/data OUTPUT_VARIABLE out
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "second import failed (${rc}):\n${out}")
endif()
expect_output("second import" "${out}" "Keine neuen Titel")

execute_process(COMMAND ${run} check ${dir}/data OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "check after the import (${rc}):\n${out}")
endif()
expect_output("check" "${out}" "Titel: 2")

execute_process(COMMAND ${run} import ${dir}/nowhere --data ${dir}/data RESULT_VARIABLE rc
                OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "a missing folder must end with 2, not ${rc}")
endif()

# Ctrl+C in the middle of a large import: exit 1, and the database it leaves loads cleanly.
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${dir}/config
                        XDG_DATA_HOME=${dir}/share sh ${CMAKE_CURRENT_LIST_DIR}/tool_import_cancel.sh
                        ${TOOL} ${dir}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cancelled import:\n${out}\n${err}")
endif()
