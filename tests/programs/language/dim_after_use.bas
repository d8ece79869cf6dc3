' An array declared after its name was used as a plain variable: the DIM fails, at its own line and name, with the
' compiler's own text, instead of a later use of the array failing on that later line.
' expect build: fail
' expect stderr: Variable types are not the same
' expect stderr: ERROR FIND IN LINE 10 CODE=0
' expect stderr: dim_after_use.bas:9:11: error: Q is already a plain variable, so it cannot be declared as an array: put the DIM before the first use of Q, or give the array another name [code 151]
PRINT "start"
Q = 1
DIM A(2), Q(3)
PRINT Q
Q(1) = 2
