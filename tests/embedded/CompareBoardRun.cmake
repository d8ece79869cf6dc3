# Uploads one image to a board and runs it (kestrel --upload PORT IMAGE --run), and runs the same
# image with kestrel --embedded-run, both with the same input; their output must be alike line for
# line (the run time aside), and so must their exit status. A board with less memory than the
# image asks for (the micro:bit's 8 KiB) must refuse it before the upload, naming its limits.
#   cmake -DKESTREL= -DPORT= -DIMAGE= -DINPUT= -DWORK= -P CompareBoardRun.cmake
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${KESTREL} --upload ${PORT} ${IMAGE} --run
  INPUT_FILE ${INPUT} OUTPUT_VARIABLE board ERROR_VARIABLE board_errors RESULT_VARIABLE board_status TIMEOUT 100)
set(too_large "the image does not fit the board \\(([0-9]+) bytes of image, memory N up to ([0-9]+)\\)")
if(board_status EQUAL 1 AND board_errors MATCHES "${too_large}")
  set(capacity ${CMAKE_MATCH_1})
  set(memory ${CMAKE_MATCH_2})
  file(SIZE ${IMAGE} size)
  file(READ ${IMAGE} n HEX OFFSET 32 LIMIT 4)
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" n "${n}")
  math(EXPR n "0x${n}")
  if(size GREATER capacity OR n GREATER memory)
    message(STATUS "refused before the upload: ${size} bytes, memory N ${n}; "
                   "the board takes ${capacity} bytes, N up to ${memory}")
    return()
  endif()
  message(FATAL_ERROR "the board refused an image that fits it (${size} bytes, memory N ${n}):\n${board_errors}")
endif()
execute_process(COMMAND ${KESTREL} --embedded-run ${IMAGE}
  INPUT_FILE ${INPUT} OUTPUT_VARIABLE desktop ERROR_QUIET RESULT_VARIABLE desktop_status TIMEOUT 60)
include(${CMAKE_CURRENT_LIST_DIR}/CompareRuns.cmake)
