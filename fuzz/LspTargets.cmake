# The language server's message reader and dispatch (LspReaderFuzzer.cpp), seeded with framed sessions.
list(APPEND kestrel_fuzz_targets lsp)
set(kestrel_fuzz_lsp_source LspReaderFuzzer.cpp)
set(kestrel_fuzz_lsp_libraries kestrel_lsp)
set(kestrel_fuzz_lsp_seeds fuzz/corpus/lsp)
