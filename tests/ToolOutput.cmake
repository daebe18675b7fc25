# What the duomix-tool checks share: a text that must appear in a command's output.
function(expect_output label out expected)
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${label}: \"${expected}\" missing in:\n${out}")
  endif()
endfunction()
