' SELECT CASE on integers, floats and texts: lists, ranges, IS relations, CASE ELSE; nested in a FOR.
' run: both (the embedded machine holds to the same expectations)
' expect: one two-four two-four two-four big other
FOR K = 1 TO 5
  SELECT CASE K * 1
  CASE 1
    PRINT "one ";
  CASE 2 TO 4
    PRINT "two-four ";
  CASE IS > 4
    IF K = 5 THEN PRINT "big ";
    SELECT CASE K
    CASE 5, 6 : PRINT "other";
    END SELECT
  END SELECT
NEXT
PRINT
' expect: mid
S$ = "m"
SELECT CASE S$
CASE IS < "b" : PRINT "low"
CASE "c" TO "z" : PRINT "mid"
CASE ELSE : PRINT "high"
END SELECT
' expect: b
SELECT CASE 2.5
CASE 1 TO 2 : PRINT "a"
CASE IS >= 2 : PRINT "b"
END SELECT
' expect: else
SELECT CASE "q"
CASE "a", "b" : PRINT "ab"
CASE ELSE
  PRINT "else"
END SELECT
' The value is taken once: changing the variable in a CASE does not pick another.
' expect: first
N = 1
SELECT CASE N
CASE 1
  N = 2
  PRINT "first"
CASE 2
  PRINT "second"
END SELECT
' CASE, SELECT and IS are still names.
' expect: 3
CASE = 1 : SELECT = 1 : IS = 1
PRINT CASE + SELECT + IS
