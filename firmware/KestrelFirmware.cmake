# Building the firmware from the kit's own build: the firmware is a project of its own (another
# compiler, no sanitizers), built as an external project when the ARM toolchain is installed.
include(ExternalProject)

find_program(KESTREL_ARM_GCC arm-none-eabi-gcc)
find_program(KESTREL_ARM_SIZE arm-none-eabi-size)
find_program(KESTREL_QEMU_ARM qemu-system-arm)

# kestrel_firmware_build(TARGET BINARY_DIR [IMAGES name=image.bin ...] [DEPENDS target ...])
# builds the firmware project into BINARY_DIR: the core library, firmware_empty.elf and one
# firmware_<name>.elf per image. It is rebuilt with every build of the kit.
function(kestrel_firmware_build target binary_dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "IMAGES;DEPENDS")
  string(REPLACE ";" "\\;" images "${arg_IMAGES}")
  ExternalProject_Add(${target}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/firmware
    BINARY_DIR ${binary_dir}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/firmware/arm-none-eabi.cmake
               -DCMAKE_BUILD_TYPE=MinSizeRel
    CMAKE_CACHE_ARGS "-DKESTREL_FIRMWARE_IMAGES:STRING=${images}"
    BUILD_ALWAYS ON
    INSTALL_COMMAND ""
    DEPENDS ${arg_DEPENDS}
    USES_TERMINAL_BUILD OFF)
endfunction()
