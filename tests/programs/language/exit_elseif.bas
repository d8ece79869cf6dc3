' EXIT from nested blocks and procedures; ELSEIF chains.
' run: both (the embedded machine holds to the same expectations)
' EXIT FOR leaves the innermost FOR only.
' expect: 1-1,2-1,3-1,
FOR I = 1 TO 3
  FOR J = 1 TO 3
    IF J = 2 THEN EXIT FOR
    PRINT I; "-"; J; ",";
  NEXT J
NEXT I
PRINT
' expect: while left at 4
K = 0
WHILE 1
  K = K + 1
  DO
    IF K > 3 THEN EXIT DO
    EXIT DO
  LOOP
  IF K = 4 THEN EXIT WHILE
WEND
PRINT "while left at "; K
FUNCTION FIRSTOVER(LIMIT)
  FIRSTOVER = -1
  FOR V = 1 TO 100
    IF V * V > LIMIT THEN
      FIRSTOVER = V
      EXIT FUNCTION
    END IF
  NEXT
END FUNCTION
SUB SHOWUNTIL(STOPAT)
  FOR V = 1 TO 10
    IF V > STOPAT THEN EXIT SUB
    PRINT V;
  NEXT
  PRINT "never"
END SUB
' expect: 8
PRINT FIRSTOVER(50)
' expect: 123
SHOWUNTIL(3)
PRINT
FUNCTION GRADE$(SCORE)
  IF SCORE >= 90 THEN
    GRADE$ = "A"
  ELSEIF SCORE >= 80 THEN
    GRADE$ = "B"
  ELSEIF SCORE >= 70 THEN
    GRADE$ = "C"
  ELSE
    GRADE$ = "F"
  END IF
END FUNCTION
' expect: ABCF
PRINT GRADE$(95); GRADE$(85); GRADE$(75); GRADE$(10)
' expect: none matched
IF 0 THEN
  PRINT "no"
ELSEIF 0 THEN
  PRINT "no"
END IF
PRINT "none matched"
