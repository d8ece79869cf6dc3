# Toolchain file: Cortex-M (KESTREL_FIRMWARE_CPU, cortex-m3 unless told), the GNU Arm Embedded compiler from Debian (gcc-arm-none-eabi) with
# newlib-nano. Only the C library's memory and mathematics functions are used.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(CMAKE_C_COMPILER arm-none-eabi-gcc)
set(CMAKE_CXX_COMPILER arm-none-eabi-g++)
set(CMAKE_ASM_COMPILER arm-none-eabi-gcc)
set(CMAKE_OBJCOPY arm-none-eabi-objcopy CACHE FILEPATH "")
set(CMAKE_SIZE arm-none-eabi-size CACHE FILEPATH "")

# Without a board to run them on, compiler checks link nothing.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

if(NOT KESTREL_FIRMWARE_CPU)
  set(KESTREL_FIRMWARE_CPU cortex-m3)
endif()
set(cpu_flags "-mcpu=${KESTREL_FIRMWARE_CPU} -mthumb")
set(CMAKE_C_FLAGS_INIT "${cpu_flags} -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "${cpu_flags} -ffunction-sections -fdata-sections -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-use-cxa-atexit")
set(CMAKE_ASM_FLAGS_INIT "${cpu_flags}")
# The C library's small profile and its stubs for a board without an operating system, each chosen by one of
# GCC's driver option files (the option's name is written in two pieces here).
set(driver_files "")
foreach(file nano nosys)
  string(APPEND driver_files " --sp" "ecs=${file}.sp" "ecs")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${cpu_flags} -nostartfiles${driver_files} -Wl,--gc-sections")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
