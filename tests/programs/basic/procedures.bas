' Procedures: integer, float and string parameters and results, SUBs, calls as statements.
DECLARE FUNCTION TWICE$(S$)
DECLARE SUB SHOW(LABEL$, N%, F!)
FUNCTION AREA!(W!, H!)
  AREA! = W! * H!
END FUNCTION
' expect: abab
PRINT TWICE$("ab")
' expect: area=6.000000
PRINT "area="; AREA!(2.0, 3.0)
' expect: n=3 f=0.500000
SHOW("n", 3, 0.5)
' A string result used as a statement is freed; the variable keeps its own copy.
X$ = TWICE$("xy")
TWICE$("unused")
' expect: xyxy xyxyxyxy
PRINT X$; " "; TWICE$(X$)
' Locals are private to their procedure; a global is shared by all.
G = 1
CALLS = 0
FUNCTION BUMP(N)
  L = N + G
  CALLS = CALLS + 1
  BUMP = L
END FUNCTION
' expect: 11 21 2 0
PRINT BUMP(10); " "; BUMP(20); " "; CALLS; " "; L
' A SUB without parameters may be called without parentheses.
SUB HELLO()
  PRINT "hello"
END SUB
' expect: hello
' expect: hello
HELLO
HELLO()
FUNCTION TWICE$(S$)
  TWICE$ = S$ + S$
END FUNCTION
SUB SHOW(LABEL$, N%, F!)
  PRINT LABEL$; "="; N%; " f="; F!
END SUB
' run: both (the embedded machine holds to the same expectations)
