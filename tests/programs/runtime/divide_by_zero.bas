' A run-time error names the line it happened in: the build leaves a line map beside the image.
' expect: 5
' expect stderr: [Vm Error]: 1 at RP=d9h
' expect stderr: divide_by_zero.bas:9: run-time error 1: division by zero
' expect exit: 1
A = 10
B = 0
IF A > 5 THEN
  PRINT A / 2 : PRINT A / B
END IF
PRINT "never"
' run: both (the embedded machine holds to the same expectations)
