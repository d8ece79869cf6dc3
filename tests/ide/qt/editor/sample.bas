' A sample for the editor's colours: procedures, labels, strings, numbers and inline VAsm.
USE "STRING.LIB"
DECLARE FUNCTION Area!(W!, H!)

FUNCTION Area!(W!, H!)
  Area = W * H
END FUNCTION

SUB Greet(NAME$, TIMES%)
  I = 0
Again:
  PRINT "Hello, " + NAME$ + "!"   ' one greeting a line
  I = I + 1
  IF I < TIMES THEN GOTO Again
END SUB

X = &H1F + 42
PRINT Area!(2.5, 4.0)
Greet("Kestrel", 3)
VASM("LD int r3,[rb]")
END:
