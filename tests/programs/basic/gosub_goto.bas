' Labels, GOTO, GOSUB/CALL and RETURN, and END: in the middle of the program.
I = 0
TOP: I = I + 1
IF I < 3 THEN GOTO TOP
' expect: 3
PRINT I
GOSUB TWICE
CALL TWICE
' expect: 12
PRINT I
GOTO DONE
PRINT "never"
TWICE:
I = I * 2
RETURN
DONE:
' expect: done
PRINT "done"
END:
PRINT "not reached"
' run: both (the embedded machine holds to the same expectations)
