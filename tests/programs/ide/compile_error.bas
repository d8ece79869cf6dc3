' The compiler's diagnostics reach stderr on the command line; without USE lines tmp.a is the source itself.
' expect build: fail
' expect stderr: Unknow command 5
' expect stderr: ERROR FIND IN LINE 6 CODE=7
' expect stderr: compile_error.bas:6:1: error: line number 5 is not part of this BASIC: leave the numbers out; put a label (NAME:) on a line that GOTO or GOSUB reaches [code 146]
5 = 1
