# duomix-tool plays writes the play log of a period as one CSV: only the days asked for, a
# torn last line left out, a period that ends before it begins refused.
set(dir ${WORK}/duomix-tool-plays)
file(REMOVE_RECURSE ${dir})
set(header "Datum;Uhrzeit;Interpret;Titel;Album;Länge;Gespielt;Datei")
file(WRITE ${dir}/data/Log/Abspielprotokoll-2026-11.csv
     "${header}\r\n30.11.2026;23:58:00;A;Nov;X;3:00;3:00;/m/n.mp3\r\n")
file(WRITE ${dir}/data/Log/Abspielprotokoll-2026-12.csv
     "${header}\r\n01.12.2026;00:02:00;B;\"Dez;1\";X;4:00;1:30;/m/d.mp3\r\n02.12.2026;20:00:00;C;halb")

execute_process(COMMAND ${TOOL} plays 2026-11-30 01.12.2026 --data ${dir}/data
                OUTPUT_FILE ${dir}/out.csv RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "plays failed (${rc}):\n${err}")
endif()
file(WRITE ${dir}/expected.csv "${header}\r\n30.11.2026;23:58:00;A;Nov;X;3:00;3:00;/m/n.mp3\r\n"
     "01.12.2026;00:02:00;B;\"Dez;1\";X;4:00;1:30;/m/d.mp3\r\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dir}/out.csv ${dir}/expected.csv
                RESULT_VARIABLE differs)
if(differs)
  file(READ ${dir}/out.csv out)
  message(FATAL_ERROR "unexpected export:\n${out}")
endif()

execute_process(COMMAND ${TOOL} plays 2026-12-02 2026-12-01 --data ${dir}/data
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "a period ending before it begins must end with 2, not ${rc}")
endif()
