' The compiler's diagnostics reach stderr on the command line; without USE lines tmp.a is the source itself, so
' the line numbers are the source's own. expect build: fail
' expect stderr: Unknow command 5
' expect stderr: ERROR FIND IN LINE 6 CODE=7
' expect stderr: compile_error.bas:6:1: error: unknown statement 5 [code 7]
5 = 1
