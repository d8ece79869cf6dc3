' factorial.bas: a FUNCTION that calls itself.
' N! = N * (N - 1)! and 0! = 1. A procedure's result is set by assigning to its own name.
FUNCTION FACT%(N%)
  IF N% <= 1 THEN
    FACT = 1
  ELSE
    FACT = N% * FACT(N% - 1)
  END IF
END FUNCTION

I = 0
WHILE I <= 12
  PRINT I; "! = "; FACT(I)
  I = I + 1
WEND

' What the program prints (the test suite checks it):
' expect: 0! = 1
' expect: 1! = 1
' expect: 2! = 2
' expect: 3! = 6
' expect: 4! = 24
' expect: 5! = 120
' expect: 6! = 720
' expect: 7! = 5040
' expect: 8! = 40320
' expect: 9! = 362880
' expect: 10! = 3628800
' expect: 11! = 39916800
' expect: 12! = 479001600
