' prog.bas: a procedure called from a loop, for the adapter tests.
FUNCTION TWICE%(N%)
  TWICE = N% * 2
END FUNCTION
TOTAL = 0
I = 1
WHILE I <= 5
  TOTAL = TOTAL + TWICE(I)
  I = I + 1
WEND
PRINT "total "; TOTAL
