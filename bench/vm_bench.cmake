# vm_bench: executed instructions per second on a few VAsm kernels (prints figures; not a test).
add_executable(vm_bench ${CMAKE_CURRENT_LIST_DIR}/vm_bench.cpp)
target_link_libraries(vm_bench PRIVATE kestrel_asm kestrel_vm kestrel_util)
