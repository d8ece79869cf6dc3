' strings.bas: building text. "+" joins texts, and a number joined to a text becomes its digits.
' STRING.LIB brings LEN%, MID$, UCASE$, REVERSE$ and more (see lib/stdlib/STRING.LIB).
USE "STRING.LIB"

WORD$ = "kestrel"
PRINT "The word: "; WORD$; " has "; LEN(WORD$); " letters"
PRINT "Upper case: "; UCASE$(WORD$)
PRINT "Backwards: "; REVERSE$(WORD$)
PRINT "Letters 2 to 4: "; MID$(WORD$, 2, 3)

' A row of stars, one more each line.
ROW$ = ""
I = 1
WHILE I <= 5
  ROW$ = ROW$ + "*"
  PRINT ROW$; " "; I
  I = I + 1
WEND

' Numbers turn into text when joined to one.
LIST$ = "squares:"
I = 1
WHILE I <= 5
  LIST$ = LIST$ + " " + I * I
  I = I + 1
WEND
PRINT LIST$
PRINT "Found 'rel' at position "; INSTR(WORD$, "rel")
