# duomix-tool plays writes the play log of a period as one CSV: only the days asked for, a
# torn line left out but named (exit 1), a period that ends before it begins refused.
set(dir ${WORK}/duomix-tool-plays)
file(REMOVE_RECURSE ${dir})
set(header "Datum;Uhrzeit;Interpret;Titel;Album;Länge;Gespielt;Datei")

# Exports a period and compares it with the expected CSV; a torn line must be named (exit 1).
function(expect_export label data from to expected)
  execute_process(COMMAND ${TOOL} plays ${from} ${to} --data ${data}
                  OUTPUT_FILE ${dir}/out.csv RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${label}: plays over a torn line must end with 1, not ${rc}:\n${err}")
  endif()
  string(FIND "${err}" "Abspielprotokoll-2026-12.csv, Zeile 3 ist unlesbar" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${label}: the torn line is not named:\n${err}")
  endif()
  file(WRITE ${dir}/expected.csv "${expected}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${dir}/out.csv ${dir}/expected.csv
                  RESULT_VARIABLE differs)
  if(differs)
    file(READ ${dir}/out.csv out)
    message(FATAL_ERROR "${label}: unexpected export:\n${out}")
  endif()
endfunction()

file(WRITE ${dir}/data/Log/Abspielprotokoll-2026-11.csv
     "${header}\r\n30.11.2026;23:58:00;A;Nov;X;3:00;3:00;/m/n.mp3\r\n")
file(WRITE ${dir}/data/Log/Abspielprotokoll-2026-12.csv
     "${header}\r\n01.12.2026;00:02:00;B;\"Dez;1\";X;4:00;1:30;/m/d.mp3\r\n02.12.2026;20:00:00;C;halb")
expect_export("a torn last line" ${dir}/data 2026-11-30 01.12.2026
  "${header}\r\n30.11.2026;23:58:00;A;Nov;X;3:00;3:00;/m/n.mp3\r\n01.12.2026;00:02:00;B;\"Dez;1\";X;4:00;1:30;/m/d.mp3\r\n")

# A torn line that later plays were appended after (with the line end the program adds first):
# the later plays are exported, the torn line is named.
file(WRITE ${dir}/data2/Log/Abspielprotokoll-2026-12.csv
     "${header}\r\n01.12.2026;00:02:00;B;T;X;4:00;1:30;/m/d.mp3\r\n02.12.2026;20:00:00;C;\"hal\r\n"
     "03.12.2026;21:00:00;D;Nach;X;2:00;2:00;/m/e.mp3\r\n04.12.2026;22:00:00;E;Auch;X;2:00;2:00;/m/f.mp3\r\n")
expect_export("plays after a torn line" ${dir}/data2 2026-12-01 2026-12-31
  "${header}\r\n01.12.2026;00:02:00;B;T;X;4:00;1:30;/m/d.mp3\r\n03.12.2026;21:00:00;D;Nach;X;2:00;2:00;/m/e.mp3\r\n04.12.2026;22:00:00;E;Auch;X;2:00;2:00;/m/f.mp3\r\n")

execute_process(COMMAND ${TOOL} plays 2026-12-02 2026-12-01 --data ${dir}/data
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "a period ending before it begins must end with 2, not ${rc}")
endif()
