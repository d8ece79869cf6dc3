# Boots one firmware in QEMU and runs the same image with `kestrel --embedded-run`, both with the
# same input, and compares their output line for line (the run time aside) and their exit status.
#   cmake -DQEMU= -DFIRMWARE= -DKESTREL= -DIMAGE= -DINPUT= -DWORK= -P CompareFirmwareRun.cmake
file(MAKE_DIRECTORY ${WORK})
file(READ ${INPUT} input)
string(ASCII 4 end_of_input)  # the board reads EOT as the end of input
file(WRITE ${WORK}/board.stdin "${input}${end_of_input}")

# The input is typed a moment after power-on, as on a real serial line: bytes that reach the UART before the
# board has set it up are lost.
execute_process(
  COMMAND sh -c "sleep 1; cat \"$0\"" ${WORK}/board.stdin
  COMMAND ${QEMU} -M lm3s6965evb -display none -monitor none -serial stdio
          -semihosting-config enable=on,target=native -kernel ${FIRMWARE}
  OUTPUT_VARIABLE board ERROR_VARIABLE board_errors RESULT_VARIABLE board_status
  TIMEOUT 60)
execute_process(
  COMMAND ${KESTREL} --embedded-run ${IMAGE}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE desktop RESULT_VARIABLE desktop_status
  TIMEOUT 60)

include(${CMAKE_CURRENT_LIST_DIR}/CompareRuns.cmake)
