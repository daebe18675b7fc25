# Issue 31: the operator's files through duomix-tool. Mend 2: a headless import erases no playlist
# entry and every write goes through the day's backup; mend 3: restore refuses what is no day of
# Backup/, refuses while the program runs, and puts the files back as one step; mend 5: a failed
# write is no success (exit 2, files unchanged), and a folder that cannot be read is exit 2.
# Exit codes, files byte for byte, Backup/ contents.
set(dir ${WORK}/duomix-tool-files)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
string(ASCII 13 CR)
string(TIMESTAMP today "%Y-%m-%d")
set(env ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${dir}/config XDG_DATA_HOME=${dir}/share)
set(run ${env} ${TOOL})
include(${CMAKE_CURRENT_LIST_DIR}/ToolOutput.cmake)

function(expect_rc label rc expected out)
  if(NOT rc EQUAL expected)
    message(FATAL_ERROR "${label}: exit ${rc}, ${expected} expected:\n${out}")
  endif()
endfunction()
function(expect_same label a b)
  file(SHA256 ${a} ha)
  file(SHA256 ${b} hb)
  if(NOT ha STREQUAL hb)
    file(READ ${a} ta)
    file(READ ${b} tb)
    message(FATAL_ERROR "${label}: ${a} and ${b} differ:\n--\n${ta}\n--\n${tb}")
  endif()
endfunction()
function(expect_bytes label path expected)
  file(READ ${path} text)
  if(NOT text STREQUAL expected)
    message(FATAL_ERROR "${label}: ${path} holds\n${text}\ninstead of\n${expected}")
  endif()
endfunction()

file(WRITE ${dir}/music/a.wav "kein Ton")
file(WRITE ${dir}/music/b.wav "kein Ton")

# --- Mend 2: DM_PL.dmp but no DM_DB.dmd. The import starts a new catalogue; the playlist file
# keeps every entry, also of titles not imported, byte for byte.
set(data ${dir}/data)
set(pl "[~~LAST~~]${CR}\nFavorite=1${CR}\nTitle_0=${dir}/music/a.wav${CR}\nTitle_1=${dir}/music/b.wav${CR}\n[Party]${CR}\nFavorite=0${CR}\nTitle_0=/anderswo/c.mp3${CR}\n")
file(WRITE ${data}/DM_PL.dmp "${pl}")
file(WRITE ${dir}/pl.expected "${pl}")
execute_process(COMMAND ${run} import ${dir}/music --data ${data} OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_rc("import beside a playlist file" ${rc} 0 "${out}${err}")
expect_same("the playlist file after the import" ${data}/DM_PL.dmp ${dir}/pl.expected)
if(NOT EXISTS ${data}/DM_DB.dmd)
  message(FATAL_ERROR "the import wrote no database")
endif()
execute_process(COMMAND ${run} info ${data} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
expect_rc("info after the import" ${rc} 0 "${out}")
expect_output("info after the import" "${out}" "Titel: 2")
expect_output("info after the import" "${out}" "Einträge: 2")

# The import's writes go through the day's backup: a database and playlists of yesterday are
# copied before the first write of today, and stay the day's first state at a second run.
set(data2 ${dir}/data2)
set(db2 "[~~HEADER~~]${CR}\nCorrectedNotes=1${CR}\nClearDSP=1${CR}\n[/m/alt.mp3]${CR}\nTAG=0 | Alt | Lied | 0 | 0 | 0 | 0 | 0${CR}\nDATA=100.000000 | 0 | 0 | 0.000000 | 0${CR}\n")
set(pl2 "[Alt]${CR}\nFavorite=0${CR}\nTitle_0=/m/alt.mp3${CR}\n")
file(WRITE ${data2}/DM_DB.dmd "${db2}")
file(WRITE ${data2}/DM_PL.dmp "${pl2}")
file(WRITE ${dir}/db2.expected "${db2}")
file(WRITE ${dir}/pl2.expected "${pl2}")
execute_process(COMMAND ${run} import ${dir}/music --data ${data2} --playlist OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_rc("import with a playlist" ${rc} 0 "${out}${err}")
expect_same("today's backup of the database" ${data2}/Backup/${today}/DM_DB.dmd ${dir}/db2.expected)
expect_same("today's backup of the playlists" ${data2}/Backup/${today}/DM_PL.dmp ${dir}/pl2.expected)
file(READ ${data2}/DM_PL.dmp pl2_now)
string(FIND "${pl2_now}" "[__Imported" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the import playlist is missing:\n${pl2_now}")
endif()
file(WRITE ${dir}/music2/c.wav "kein Ton")
execute_process(COMMAND ${run} import ${dir}/music2 --data ${data2} OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_rc("second import" ${rc} 0 "${out}${err}")
expect_same("the day's first state stays" ${data2}/Backup/${today}/DM_DB.dmd ${dir}/db2.expected)
file(GLOB days RELATIVE ${data2}/Backup ${data2}/Backup/*)
if(NOT days STREQUAL "${today}")
  message(FATAL_ERROR "Backup/ holds ${days}, only ${today} expected")
endif()

# --- Mend 5: a write that fails is no success. On a "full disk" the import ends with 2, says so
# in German, and the database stays as it was.
set(data3 ${dir}/data3)
set(big "[~~HEADER~~]${CR}\nCorrectedNotes=1${CR}\nClearDSP=1${CR}\n")
foreach(i RANGE 1 600)
  string(APPEND big "[/m/Band ${i}/Titel ${i}.mp3]${CR}\nTAG=0 | Band | Titel | 0 | 0 | 0 | 0 | 0${CR}\nDATA=100.000000 | 0 | 0 | 0.000000 | 0${CR}\n")
endforeach()
file(WRITE ${data3}/DM_DB.dmd "${big}")
file(WRITE ${dir}/big.expected "${big}")
execute_process(COMMAND ${env} sh ${CMAKE_CURRENT_LIST_DIR}/tool_full_disk.sh 64
                        ${TOOL} import ${dir}/music --data ${data3}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_rc("import on a full disk" ${rc} 2 "${out}${err}")
expect_output("import on a full disk" "${err}" "konnte nicht gespeichert werden")
expect_output("import on a full disk" "${err}" "NICHT vollständig gespeichert")
expect_same("the database after the failed import" ${data3}/DM_DB.dmd ${dir}/big.expected)

# check on a folder that does not exist or is no folder: exit 2 with a German message.
foreach(folder ${dir}/gibt-es-nicht ${dir}/music/a.wav)
  execute_process(COMMAND ${run} check ${folder} OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  expect_rc("check ${folder}" ${rc} 2 "${out}${err}")
  expect_output("check ${folder}" "${err}" "Der Datenordner")
  string(FIND "${out}" "sauber" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "check ${folder} says clean:\n${out}")
  endif()
endforeach()

# --- Mend 3: restore.
set(data4 ${dir}/data4)
file(WRITE ${data4}/DM_DB.dmd "${db2}")
file(WRITE ${data4}/DM_PL.dmp "${pl2}")
file(WRITE ${data4}/Backup/2026-03-05/DM_DB.dmd "${big}")
file(WRITE ${data4}/Backup/2026-03-05/DM_PL.dmp "${pl}")
file(WRITE ${dir}/fremd/DM_DB.dmd "fremd")
file(WRITE ${dir}/answer-j "j\n")
# Not a day of Backup/: refused, nothing changes.
foreach(day "../../fremd" "../fremd" "2026-03-05/.." "2026-02-30" "2026-03-04" "/tmp")
  execute_process(COMMAND ${run} restore ${day} ${data4} INPUT_FILE ${dir}/answer-j
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  expect_rc("restore ${day}" ${rc} 2 "${out}${err}")
  expect_same("restore ${day}" ${data4}/DM_DB.dmd ${dir}/db2.expected)
  expect_same("restore ${day}" ${data4}/DM_PL.dmp ${dir}/pl2.expected)
endforeach()
# While the program runs on the same settings: refused.
execute_process(COMMAND ${env} sh ${CMAKE_CURRENT_LIST_DIR}/tool_while_running.sh ${HOLDER}
                        ${dir}/config/Kelvo/Duomix/3.0/settings.ini ${dir}/holder.ready
                        ${TOOL} restore 2026-03-05 ${data4}
                INPUT_FILE ${dir}/answer-j OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_rc("restore while the program runs" ${rc} 2 "${out}${err}")
expect_output("restore while the program runs" "${err}" "Duomix läuft")
expect_same("restore while the program runs" ${data4}/DM_DB.dmd ${dir}/db2.expected)
# Import is refused the same way.
execute_process(COMMAND ${env} sh ${CMAKE_CURRENT_LIST_DIR}/tool_while_running.sh ${HOLDER}
                        ${dir}/config/Kelvo/Duomix/3.0/settings.ini ${dir}/holder.ready
                        ${TOOL} import ${dir}/music --data ${data4}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_rc("import while the program runs" ${rc} 2 "${out}${err}")
expect_same("import while the program runs" ${data4}/DM_DB.dmd ${dir}/db2.expected)
# A target that cannot be read (a folder in the playlist file's place): nothing is replaced.
file(REMOVE ${data4}/DM_PL.dmp)
file(MAKE_DIRECTORY ${data4}/DM_PL.dmp)
execute_process(COMMAND ${run} restore 2026-03-05 ${data4} INPUT_FILE ${dir}/answer-j
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_rc("restore over an unreadable file" ${rc} 2 "${out}${err}")
expect_same("restore over an unreadable file" ${data4}/DM_DB.dmd ${dir}/db2.expected)
file(REMOVE_RECURSE ${data4}/DM_PL.dmp)
file(WRITE ${data4}/DM_PL.dmp "${pl2}")
# The day goes back whole; today's backup holds the files it replaced.
execute_process(COMMAND ${run} restore 2026-03-05 ${data4} INPUT_FILE ${dir}/answer-j
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_rc("restore" ${rc} 0 "${out}${err}")
expect_same("restored database" ${data4}/DM_DB.dmd ${data4}/Backup/2026-03-05/DM_DB.dmd)
expect_same("restored playlists" ${data4}/DM_PL.dmp ${data4}/Backup/2026-03-05/DM_PL.dmp)
expect_same("the database before the restore" ${data4}/Backup/${today}/DM_DB.dmd ${dir}/db2.expected)
expect_same("the playlists before the restore" ${data4}/Backup/${today}/DM_PL.dmp ${dir}/pl2.expected)
file(GLOB leftovers ${data4}/.*)
if(leftovers)
  message(FATAL_ERROR "restore left files behind: ${leftovers}")
endif()
