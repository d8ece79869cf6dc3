' menu.bas: a menu that runs until you quit. DO ... LOOP UNTIL repeats it, INPUT with a prompt asks,
' SELECT CASE chooses.
TOTAL = 0
DO
  PRINT "1) add  2) double  3) show  q) quit"
  INPUT "Choice"; C$
  SELECT CASE C$
  CASE "1"
    INPUT "How much"; N
    TOTAL = TOTAL + N
  CASE "2"
    TOTAL = TOTAL * 2
  CASE "3"
    PRINT "Total: "; TOTAL
  CASE "q", "Q"
    PRINT "Bye, the total was "; TOTAL
  CASE ELSE
    PRINT "No such choice: "; C$
  END SELECT
LOOP UNTIL C$ = "q" OR C$ = "Q"

' stdin: 1
' stdin: 5
' stdin: 2
' stdin: 3
' stdin: q
' expect: 1) add  2) double  3) show  q) quit
' expect: Choice? How much? 1) add  2) double  3) show  q) quit
' expect: Choice? 1) add  2) double  3) show  q) quit
' expect: Choice? Total: 10
' expect: 1) add  2) double  3) show  q) quit
' expect: Choice? Bye, the total was 10
