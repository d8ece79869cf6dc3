' An error inside a procedure names the procedure's line, not the line of the call.
' expect: before
' expect stderr: [Vm Error]: 1 at RP=d8h
' expect stderr: in_procedure.bas:8: run-time error 1: division by zero
' expect exit: 1
PRINT "before"
FUNCTION REST%(A%, B%)
  REST = A MOD B
END FUNCTION
PRINT REST%(7, 0)
' run: both (the embedded machine holds to the same expectations)
