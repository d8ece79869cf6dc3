# Uploads one image to a board and runs it (kestrel --upload PORT IMAGE --run), and runs the same
# image with kestrel --embedded-run, both with the same input; their output must be alike line for
# line (the run time aside), and so must their exit status.
#   cmake -DKESTREL= -DPORT= -DIMAGE= -DINPUT= -DWORK= -P CompareBoardRun.cmake
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${KESTREL} --upload ${PORT} ${IMAGE} --run
  INPUT_FILE ${INPUT} OUTPUT_VARIABLE board ERROR_VARIABLE board_errors RESULT_VARIABLE board_status TIMEOUT 100)
execute_process(COMMAND ${KESTREL} --embedded-run ${IMAGE}
  INPUT_FILE ${INPUT} OUTPUT_VARIABLE desktop ERROR_QUIET RESULT_VARIABLE desktop_status TIMEOUT 60)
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
message(STATUS "${count} lines alike, exit status ${board_status}\n${board_errors}")
