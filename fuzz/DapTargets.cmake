# The debug adapters' message reader and session (DapReaderFuzzer.cpp), seeded with framed sessions.
list(APPEND kestrel_fuzz_targets dap)
set(kestrel_fuzz_dap_source DapReaderFuzzer.cpp)
set(kestrel_fuzz_dap_libraries kestrel_dap)
set(kestrel_fuzz_dap_seeds fuzz/corpus/dap)
