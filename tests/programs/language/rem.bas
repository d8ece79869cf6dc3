' REM comments, at the start of a line and after ":"; REM followed by "=" is a variable.
' run: both (the embedded machine holds to the same expectations)
REM this line is a comment: PRINT "no"
' expect: 1
X = 1 : REM so is this: PRINT "no"
PRINT X
' expect: 5
REM = 5
PRINT REM
