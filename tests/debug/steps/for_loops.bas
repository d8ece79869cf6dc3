' FOR loops: a stop at the FOR line on every turn (its test, after the start value), none at NEXT; a loop that
' runs no turn stops once at its FOR line.
T = 0
FOR I = 1 TO 3
  T = T + I
NEXT I
FOR J = 2 TO 1
  T = 0
NEXT
PRINT T

' debug: entry 3:1
' debug: in 4:1
' debug: print I = 1
' debug: in 5:3
' debug: in 4:1
' debug: print I = 2
' debug: in 5:3
' debug: in 4:1
' debug: in 5:3
' debug: in 4:1
' debug: print I = 4
' debug: in 7:1
' debug: in 10:1
' debug: print T = 6
' debug: in end
' Step over the same; a breakpoint on the FOR line is hit on every turn.
' debug: entry 3:1
' debug: break 4
' debug: continue 4:1
' debug: continue 4:1
' debug: print I = 2
