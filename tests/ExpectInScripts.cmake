# Checks shared by the command-line test scripts (cmake -P): a failed check ends the script with the values.
function(expect what actual wanted)
  if(NOT "${actual}" STREQUAL "${wanted}")
    message(FATAL_ERROR "${what}: got [${actual}], wanted [${wanted}]")
  endif()
endfunction()

function(expect_match what actual pattern)
  if(NOT "${actual}" MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: [${actual}] does not match [${pattern}]")
  endif()
endfunction()

# The end of a script that checked many programs: its summary line, then a failure when nothing was checked (the
# text `nothing` says where it looked) or when any check failed (`failures_var` names a list, a line per failure).
function(report_checks title summary checked nothing failures_var)
  message(STATUS "${title}: ${summary}")
  if(checked EQUAL 0)
    message(FATAL_ERROR "${title}: ${nothing}")
  endif()
  if(NOT "${${failures_var}}" STREQUAL "")
    string(REPLACE ";" "\n" text "${${failures_var}}")
    message(FATAL_ERROR "${title} failed:\n${text}")
  endif()
endfunction()
