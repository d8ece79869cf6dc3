# firmware_footprint_bench: the firmware's size on each board, from arm-none-eabi-size (only when the
# ARM toolchain is installed).
include(${PROJECT_SOURCE_DIR}/firmware/KestrelFirmware.cmake)
if(KESTREL_ARM_GCC AND KESTREL_ARM_SIZE)
  set(FIRMWARE_DIR ${CMAKE_BINARY_DIR}/firmware)
  set(SIZE_TOOL ${KESTREL_ARM_SIZE})
  kestrel_firmware_build(kestrel_firmware_footprint ${FIRMWARE_DIR})
  foreach(board ${KESTREL_BOARDS})
    kestrel_firmware_build(kestrel_loader_footprint_${board} ${CMAKE_BINARY_DIR}/loader-${board} BOARD ${board})
  endforeach()
  # The same loader without the debug stub, to show that a run without the debugger costs the same either way.
  kestrel_firmware_build(kestrel_loader_footprint_nostub ${CMAKE_BINARY_DIR}/loader-nostub BOARD lm3s6965evb
                         OPTIONS -DKESTREL_DEBUG_STUB=OFF)
  set(NOSTUB_LOADER ${CMAKE_BINARY_DIR}/loader-nostub/loader.elf)
  set(QEMU ${KESTREL_QEMU_ARM})
  set(KESTREL ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/kestrel)
  set(BOARD_RUN ${PROJECT_SOURCE_DIR}/tests/embedded/BoardRun.sh)
  string(REPLACE ";" " " BOARDS "${KESTREL_BOARDS}")  # a word list for the shell
  set(LOADER_DIR_PREFIX ${CMAKE_BINARY_DIR}/loader-)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/firmware_footprint_bench.sh.in
                 ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/firmware_footprint_bench
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
