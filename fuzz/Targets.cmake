# Every fuzz target once: its source, the libraries it links and the folders of seeds its runs start from (relative
# to the project). fuzz/CMakeLists.txt builds them for libFuzzer, tests/fuzz/ as replay programs; fuzz/run-all.sh
# names the same seeds together with each target's dictionary and length limit.
set(kestrel_fuzz_targets image vasm basic tga console build embedded link)

set(kestrel_fuzz_image_source ImageFuzzer.cpp)
set(kestrel_fuzz_image_libraries kestrel_runner)
set(kestrel_fuzz_image_seeds fuzz/corpus/image)

set(kestrel_fuzz_vasm_source VasmFuzzer.cpp)
set(kestrel_fuzz_vasm_libraries kestrel_runner)
set(kestrel_fuzz_vasm_seeds examples tests/programs/vm)

set(kestrel_fuzz_basic_source BasicFuzzer.cpp)
set(kestrel_fuzz_basic_libraries kestrel_basic kestrel_runner)
set(kestrel_fuzz_basic_seeds examples tests/programs/basic lib)

set(kestrel_fuzz_tga_source TgaFuzzer.cpp)
set(kestrel_fuzz_tga_libraries kestrel_runner)
set(kestrel_fuzz_tga_seeds examples tests/runner/data)

set(kestrel_fuzz_console_source ConsoleFuzzer.cpp)
set(kestrel_fuzz_console_libraries kestrel_runner)
set(kestrel_fuzz_console_seeds fuzz/corpus/console)

set(kestrel_fuzz_build_source BuildFuzzer.cpp)
set(kestrel_fuzz_build_libraries kestrel_ide kestrel_runner)
set(kestrel_fuzz_build_seeds fuzz/corpus/build)

set(kestrel_fuzz_embedded_source EmbeddedImageFuzzer.cpp)
set(kestrel_fuzz_embedded_libraries kestrel_embedded_core)
set(kestrel_fuzz_embedded_seeds fuzz/corpus/image)
set(kestrel_fuzz_link_source LinkDeviceFuzzer.cpp)
set(kestrel_fuzz_link_libraries kestrel_debug_stub)
set(kestrel_fuzz_link_seeds fuzz/corpus/link)

include(${CMAKE_CURRENT_LIST_DIR}/LspTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DapTargets.cmake)
