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

' What the program prints (the test suite checks it):
' expect: The word: kestrel has 7 letters
' expect: Upper case: KESTREL
' expect: Backwards: lertsek
' expect: Letters 2 to 4: est
' expect: * 1
' expect: ** 2
' expect: *** 3
' expect: **** 4
' expect: ***** 5
' expect: squares: 1 4 9 16 25
' expect: Found 'rel' at position 5
