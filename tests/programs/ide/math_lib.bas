' MATH.LIB and NUMBERS.BAS together: one library from each folder.
' expect: 5 5 -2 3 -1 0
' expect: 4.000000 2.500000
' expect: 7 -7
' expect: 0.000000 1.000000
' expect: 6 12 1024 1 0 3628800
' expect: dice ok
' expect: timer ok
USE "MATH.LIB"
USE "NUMBERS.BAS"
PRINT ABS(-5); " "; ABS(5); " "; MIN(3, -2); " "; MAX(3, -2); " "; SGN(-9); " "; SGN(0)
PRINT SQR!(16.0); " "; FABS!(-2.5)
PRINT INT(7.9); " "; INT(-7.9)
PRINT SIN!(0.0); " "; COS!(0.0)
PRINT GCD(12, 18); " "; LCM(4, 6); " "; POWER(2, 10); " "; ISPRIME(97); " "; ISPRIME(91); " "; FACTORIAL(10)
OK = 1
I = 0
WHILE I < 50
  R = RND(6)
  IF R < 0 OR R > 5 THEN OK = 0
  I = I + 1
WEND
IF OK THEN PRINT "dice ok"
IF TIMER() >= 0 THEN PRINT "timer ok"
