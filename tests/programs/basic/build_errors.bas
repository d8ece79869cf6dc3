' Refused: the compiler's own lines (its count includes the line end it read), then the true line. expect build: fail
' expect stderr: Can not carry out the string operate NOT
' expect stderr: ERROR FIND IN LINE 8 CODE=22
' expect stderr: build_errors.bas:7: error: string used where a number is expected [code 22]
PRINT "fine"
A$ = "x"
PRINT NOT A$
