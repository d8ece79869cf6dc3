' IF and WHILE in their one-line and block forms, nested.
A = 1
' expect: one
IF A THEN PRINT "one"
IF A = 2 THEN PRINT "two"
' expect: else
IF A = 2 THEN PRINT "two" : ELSE PRINT "else"
IF A = 1 THEN
  ' expect: block then
  PRINT "block then"
ELSE
  PRINT "block else"
END IF
IF A > 1 THEN
  PRINT "no"
ELSE
  ' expect: block else
  PRINT "block else"
END IF
' A float condition is tested by its bits: 0.5 is true.
' expect: float true
IF 0.5 THEN PRINT "float true"
N = 0
TOTAL = 0
WHILE N < 4
  J = 0
  WHILE J < N : TOTAL = TOTAL + 1 : J = J + 1 : WEND
  IF N MOD 2 = 0 THEN
    TOTAL = TOTAL + 100
  END IF
  N = N + 1
WEND
' expect: 206
PRINT TOTAL
' A loop whose condition is false at once runs no time.
WHILE 0 : PRINT "never" : WEND
' expect: end
PRINT "end"
' run: both (the embedded machine holds to the same expectations)
