# Uploads one image to a board and runs it (kestrel --upload PORT IMAGE --run), and runs the same
# image with kestrel --embedded-run, both with the same input; their output must be alike line for
# line (the run time aside), and so must their exit status.
#   cmake -DKESTREL= -DPORT= -DIMAGE= -DINPUT= -DWORK= -P CompareBoardRun.cmake
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${KESTREL} --upload ${PORT} ${IMAGE} --run
  INPUT_FILE ${INPUT} OUTPUT_VARIABLE board ERROR_VARIABLE board_errors RESULT_VARIABLE board_status TIMEOUT 100)
execute_process(COMMAND ${KESTREL} --embedded-run ${IMAGE}
  INPUT_FILE ${INPUT} OUTPUT_VARIABLE desktop ERROR_QUIET RESULT_VARIABLE desktop_status TIMEOUT 60)
include(${CMAKE_CURRENT_LIST_DIR}/CompareRuns.cmake)
