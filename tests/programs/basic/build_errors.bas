' expect build: fail
' expect stderr: Can not carry out the string operate NOT
' expect stderr: ERROR FIND IN LINE 8 CODE=22
' expect stderr: build_errors.bas:7: error: string used where a number is expected [code 22]
PRINT "fine" ' refused: the compiler's own count includes the line end it read (8); the finding names line 7
A$ = "x"
PRINT NOT A$
