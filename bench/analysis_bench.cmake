# analysis_bench: the analysis of a 20,000-line program (the language server's work after a pause in typing).
add_executable(analysis_bench ${CMAKE_CURRENT_LIST_DIR}/analysis_bench.cpp)
target_link_libraries(analysis_bench PRIVATE kestrel_analysis)
set_target_properties(analysis_bench PROPERTIES AUTOMOC OFF)
