# The comparison both board tests end with: `board` and `desktop` (outputs) alike but for the run time,
# `board_status` and `desktop_status` alike; `board_errors` is shown when they differ.
foreach(run board desktop)
  string(REGEX REPLACE "本次运行耗时[0-9]+ ms" "本次运行耗时N ms" ${run} "${${run}}")
endforeach()
if(NOT board STREQUAL desktop)
  message(FATAL_ERROR "the board printed\n${board}\n--- but kestrel --embedded-run printed\n${desktop}\n---\n${board_errors}")
endif()
if(NOT board_status STREQUAL desktop_status)
  message(FATAL_ERROR "the board ended with ${board_status}, kestrel --embedded-run with ${desktop_status}\n${board_errors}")
endif()
string(REGEX MATCHALL "\n" lines "${board}")
list(LENGTH lines count)
message(STATUS "${count} lines alike, exit status ${board_status}")
