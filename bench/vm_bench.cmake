# vm_bench: executed instructions per second of the plain interpreter and the fast engine on VAsm kernels, the
# fast engine on the BASIC programs of bench/programs, and string allocation (prints figures; not a test).
add_executable(vm_bench ${CMAKE_CURRENT_LIST_DIR}/vm_bench.cpp)
target_link_libraries(vm_bench PRIVATE kestrel_basic kestrel_asm kestrel_vm kestrel_util)
target_compile_definitions(vm_bench PRIVATE KESTREL_BENCH_PROGRAMS="${CMAKE_CURRENT_LIST_DIR}/programs")
set_target_properties(vm_bench PROPERTIES AUTOMOC OFF)
