' CONST names a value once; "^" raises a number to a whole power, giving a float.
' run: both (the embedded machine holds to the same expectations)
CONST LIMIT = 3
CONST GREETING$ = "hi"
CONST HALF! = 0.5
' expect: 3 hi 0.500000
PRINT LIMIT; " "; GREETING$; " "; HALF!
' A CONST may be computed from others and used like any variable, also inside a procedure.
CONST TWICE = LIMIT * 2
SUB SHOW()
  PRINT "twice "; TWICE
END SUB
' expect: twice 6
SHOW
' expect: 8.000000 1024.000000 1.000000
PRINT 2 ^ 3; " "; 2 ^ 10; " "; 5 ^ 0
' A power binds tighter than a sign and a product, and goes left to right.
' expect: -4.000000 12.000000 64.000000
PRINT -2 ^ 2; " "; 3 * 2 ^ 2; " "; 2 ^ 3 ^ 2
' A negative exponent is a reciprocal; a float exponent counts its whole part.
' expect: 0.500000 0.250000 2.250000 8.000000
PRINT 2 ^ -1; " "; 0.5 ^ 2; " "; 1.5 ^ 2.0; " "; 2 ^ 3.9
' Whole powers are exact while they fit a float: 3 ^ 15 is 14348907.
' expect: 14348907
N = 3 ^ 15
PRINT N
' expect: 1.000000 0.000000
PRINT 0 ^ 0; " "; 0 ^ 5
' A power stored in an integer is cut toward zero; the exponent may be any expression.
' expect: 1 2 4 8 
FOR I = 0 TO 3
  P = 2 ^ I
  PRINT P; " ";
NEXT
PRINT
