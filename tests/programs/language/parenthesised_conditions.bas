' ELSEIF and CASE followed by a parenthesis close their block as they do without one; only an array of that name
' (which ELSEIF(1) = 2 needed before) keeps the word a name.
' run: both (the embedded machine holds to the same expectations)
' expect: two
A = 2
IF (A = 1) THEN
  PRINT "one"
ELSEIF (A = 2) THEN
  PRINT "two"
END IF
' expect: four
SELECT CASE A * 2
CASE (1 + 1)
  PRINT "two"
CASE (2 + 2)
  PRINT "four"
END SELECT
' expect: 7
DIM ELSEIF(3)
IF A = 2 THEN
  ELSEIF(1) = 7
  PRINT ELSEIF(1)
END IF
