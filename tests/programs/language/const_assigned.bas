' A CONST cannot be assigned: the finding names it at its place and says what to do.
' expect build: fail
' expect stderr: CONST can not be changed
' expect stderr: ERROR FIND IN LINE 7 CODE=0
' expect stderr: const_assigned.bas:7:13: error: MAX is a CONST and cannot be changed: use a variable of another name [code 144]
CONST MAX = 3
PRINT MAX : MAX = 4
