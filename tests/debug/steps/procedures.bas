' Procedures: step into enters, step over runs through, step out comes back to the caller's next statement.
FUNCTION TWICE%(X%)
  T = X% * 2
  TWICE = T
END FUNCTION

SUB SHOW(V%)
  PRINT V%
END SUB

A = 3
B = TWICE(A) + 1
SHOW(B)
SHOW(TWICE(B))
PRINT A

' debug: entry 11:1
' debug: in 12:1
' debug: in 3:3
' debug: stack TWICE main
' debug: print X% = 3
' debug: print T = 0
' debug: in 4:3
' debug: print T = 6
' debug: in 13:1
' debug: print B = 7
' debug: in 8:3
' debug: stack SHOW main
' debug: print V% = 7
' debug: in 14:1
' debug: in 3:3
' debug: out 15:1
' debug: print B = 7
' debug: over end
' Step over runs the calls at full speed; a breakpoint inside one still stops.
' debug: entry 11:1
' debug: over 12:1
' debug: over 13:1
' debug: print B = 7
' debug: over 14:1
' debug: break 8
' debug: over 8:3
' debug: stack SHOW main
' debug: clear
' debug: over 15:1
' debug: entry 11:1
' debug: break 3
' debug: continue 3:3
' debug: out 13:1
' debug: continue 3:3
' debug: over 4:3
' debug: over 15:1
' Step into from the last statement of a procedure goes on into the next call of the caller's statement.
' debug: entry 11:1
' debug: until 14 14:1
' debug: in 3:3
' debug: in 4:3
' debug: in 8:3
' debug: print V% = 14
