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
