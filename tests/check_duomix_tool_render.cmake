# duomix-tool render mixes a saved playlist into a file and changes none of the operator's files;
# a missing playlist, a bad or unwritable output end with 2 and a German message.
set(dir ${WORK}/duomix-tool-render)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir}/music ${dir}/out)
foreach(tone 440 880 1320)
  execute_process(COMMAND ffmpeg -v error -y -f lavfi -i sine=frequency=${tone}:duration=4
                          -metadata title=Ton${tone} ${dir}/music/t${tone}.flac
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ffmpeg failed for ${tone} Hz")
  endif()
endforeach()
set(run ${CMAKE_COMMAND} -E env XDG_CONFIG_HOME=${dir}/config XDG_DATA_HOME=${dir}/share ${TOOL})
include(${CMAKE_CURRENT_LIST_DIR}/ToolOutput.cmake)
function(expect label rc_expected out expected)
  if(NOT rc EQUAL ${rc_expected})
    message(FATAL_ERROR "${label}: exit ${rc}, expected ${rc_expected}:\n${out}")
  endif()
  expect_output("${label}" "${out}" "${expected}")
endfunction()

execute_process(COMMAND ${run} import ${dir}/music --data ${dir}/data OUTPUT_VARIABLE out
                ERROR_VARIABLE err RESULT_VARIABLE rc)
expect("import" 0 "${out}${err}" "\"3\" Titel wurden Importiert")
string(ASCII 13 CR)
file(WRITE ${dir}/data/DM_PL.dmp
  "[Abend\\Party]${CR}\nTitle_0=${dir}/music/t440.flac${CR}\nTitle_1=${dir}/music/t880.flac${CR}\nTitle_2=${dir}/music/t1320.flac${CR}\n")
file(SHA256 ${dir}/data/DM_DB.dmd db_before)
file(SHA256 ${dir}/data/DM_PL.dmp pl_before)

# Two of the three titles with a 2 s fade: 4 + 4 - 1 s.
execute_process(COMMAND ${run} render Abend/Party ${dir}/out/mix.wav --data ${dir}/data --fade 2
                        --titles 2
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect("render" 0 "${out}${err}" "2 von 2 Titeln")
file(SIZE ${dir}/out/mix.wav size)
math(EXPR expected "44 + 7 * 44100 * 4")
math(EXPR diff "${size} - ${expected}")
if(diff GREATER 8192 OR diff LESS -8192)
  message(FATAL_ERROR "mix.wav has ${size} bytes, about ${expected} expected")
endif()
execute_process(COMMAND ${run} render "Abend\\Party" ${dir}/out/mix.flac --data ${dir}/data
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect("render flac" 0 "${out}${err}" "3 von 3 Titeln")
if(NOT EXISTS ${dir}/out/mix.flac OR EXISTS ${dir}/out/mix.flac.part)
  message(FATAL_ERROR "mix.flac not written as one file")
endif()

execute_process(COMMAND ${run} render Morgen ${dir}/out/x.wav --data ${dir}/data
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect("missing playlist" 2 "${err}" "Playliste nicht gefunden: Morgen")
execute_process(COMMAND ${run} render Abend/Party ${dir}/out/x.mp3 --data ${dir}/data
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect("bad output type" 2 "${err}" "muss auf .wav oder .flac enden")
execute_process(COMMAND ${run} render Abend/Party ${dir}/nirgends/x.wav --data ${dir}/data
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect("missing output folder" 2 "${err}" "Ausgabeordner nicht gefunden")
file(MAKE_DIRECTORY ${dir}/out/ordner.wav.part)
execute_process(COMMAND ${run} render Abend/Party ${dir}/out/ordner.wav --data ${dir}/data
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect("unwritable output" 2 "${err}" "Ausgabedatei nicht schreibbar")
execute_process(COMMAND ${run} render Abend/Party ${dir}/out/x.wav --data ${dir}/data --fade zwei
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect("bad fade" 2 "${err}" "Ungültige Überblendzeit")

file(SHA256 ${dir}/data/DM_DB.dmd db_after)
file(SHA256 ${dir}/data/DM_PL.dmp pl_after)
if(NOT db_after STREQUAL db_before OR NOT pl_after STREQUAL pl_before)
  message(FATAL_ERROR "duomix-tool render changed the database or the playlist file")
endif()
if(EXISTS ${dir}/config/Kelvo/Duomix/3.0/settings.ini)
  message(FATAL_ERROR "duomix-tool render wrote the settings")
endif()
