' A program the compiler refuses: the messages reach stderr and nothing runs.
' expect build: fail
' expect stderr: Can not carry out the string operate NOT
' expect stderr: ERROR FIND IN LINE 8 CODE=22
PRINT "fine"
A$ = "x"
PRINT NOT A$
