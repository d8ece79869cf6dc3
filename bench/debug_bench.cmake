# debug_bench: each benchmark program on both machines, alone and under the debugger with breakpoints that are
# never hit (the engine over each machine's target, and over the debug adapters' targets); prints the ratios.
if(TARGET kestrel_dap_desktop AND TARGET kestrel_dap_embedded)
  add_executable(debug_bench ${CMAKE_CURRENT_LIST_DIR}/debug_bench.cpp)
  target_link_libraries(debug_bench PRIVATE kestrel_ide kestrel_dap_desktop kestrel_dap_embedded kestrel_debug_embedded
                                          kestrel_runner)
  target_compile_definitions(debug_bench PRIVATE
    KESTREL_LIB_FOLDER="${PROJECT_SOURCE_DIR}/lib"
    KESTREL_BENCH_PROGRAMS="${CMAKE_CURRENT_LIST_DIR}/programs"
    KESTREL_SHARED_BENCH_PROGRAMS="${PROJECT_SOURCE_DIR}/../shared/bench/kestrel")
  set_target_properties(debug_bench PROPERTIES AUTOMOC OFF)
endif()
