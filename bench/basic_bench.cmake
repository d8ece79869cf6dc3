# basic_bench: compiles and assembles generated BASIC programs of 100,000 and 200,000 lines and prints lines per second.
add_executable(basic_bench ${CMAKE_CURRENT_LIST_DIR}/basic_bench.cpp)
target_link_libraries(basic_bench PRIVATE kestrel_basic kestrel_asm kestrel_vm kestrel_util)
set_target_properties(basic_bench PROPERTIES AUTOMOC OFF)
