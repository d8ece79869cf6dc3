# asm_bench: assembles generated VAsm texts of growing length and prints lines per second.
add_executable(asm_bench ${CMAKE_CURRENT_LIST_DIR}/asm_bench.cpp)
target_link_libraries(asm_bench PRIVATE kestrel_asm kestrel_vm kestrel_util)
set_target_properties(asm_bench PROPERTIES AUTOMOC OFF)
