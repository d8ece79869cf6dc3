# The loader firmware of every board, built with the kit whenever the ARM toolchain is installed (so a release
# build has it too): the IDE's emulated boards start it, the board tests upload their programs to it, and a real
# board is flashed with it. Board B's loader is ${KESTREL_LOADER_DIR}/B/loader.elf, made by kestrel_loader_B.
include(${CMAKE_CURRENT_LIST_DIR}/KestrelFirmware.cmake)
set(KESTREL_LOADER_DIR ${PROJECT_BINARY_DIR}/loaders)
if(KESTREL_ARM_GCC)
  foreach(board ${KESTREL_BOARDS})
    kestrel_firmware_build(kestrel_loader_${board} ${KESTREL_LOADER_DIR}/${board} BOARD ${board})
  endforeach()
else()
  message(STATUS "arm-none-eabi-gcc not found: no loader firmware for the boards")
endif()
