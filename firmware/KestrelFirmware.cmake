# Building the firmware from the kit's own build: the firmware is a project of its own (another
# compiler, no sanitizers), built as an external project when the ARM toolchain is installed.
include(ExternalProject)

find_program(KESTREL_ARM_GCC arm-none-eabi-gcc)
find_program(KESTREL_ARM_SIZE arm-none-eabi-size)
find_program(KESTREL_QEMU_ARM qemu-system-arm)

# The boards with a board layer, each built for its own core.
set(KESTREL_BOARDS lm3s6965evb mps2-an385 netduinoplus2 microbit)
set(KESTREL_BOARD_CPU_lm3s6965evb cortex-m3)
set(KESTREL_BOARD_CPU_mps2-an385 cortex-m3)
set(KESTREL_BOARD_CPU_netduinoplus2 cortex-m4)
set(KESTREL_BOARD_CPU_microbit cortex-m0)
# The boards whose flash the firmware writes: their programs are kept across a reset.
set(KESTREL_BOARD_KEPT_microbit ON)

# kestrel_firmware_build(TARGET BINARY_DIR [BOARD board] [IMAGES name=image.bin ...] [DEPENDS target ...]
#                        [OPTIONS -DNAME=VALUE ...])
# builds the firmware project for BOARD (lm3s6965evb unless told) into BINARY_DIR: loader.elf and
# its core library, and on the lm3s6965evb the linked-program core library, firmware_empty.elf and
# one firmware_<name>.elf per image. It is rebuilt with every build of the kit.
function(kestrel_firmware_build target binary_dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "BOARD" "IMAGES;DEPENDS;OPTIONS")
  if(NOT arg_BOARD)
    set(arg_BOARD lm3s6965evb)
  endif()
  string(REPLACE ";" "\\;" images "${arg_IMAGES}")
  ExternalProject_Add(${target}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/firmware
    BINARY_DIR ${binary_dir}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/firmware/arm-none-eabi.cmake
               -DCMAKE_BUILD_TYPE=MinSizeRel -DKESTREL_BOARD=${arg_BOARD}
               -DKESTREL_FIRMWARE_CPU=${KESTREL_BOARD_CPU_${arg_BOARD}} ${arg_OPTIONS}
    CMAKE_CACHE_ARGS "-DKESTREL_FIRMWARE_IMAGES:STRING=${images}"
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    DEPENDS ${arg_DEPENDS}
    USES_TERMINAL_BUILD OFF)
endfunction()
