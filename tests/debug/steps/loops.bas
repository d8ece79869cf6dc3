' Loops and choices: a stop at each WHILE turn and none at WEND or END IF.
I = 0
WHILE I < 2
  I = I + 1
WEND
IF I = 2 THEN
  J = 1
ELSE
  J = 2
END IF
IF J = 1 THEN K = 5 : ELSE K = 6
WHILE K > 3 : K = K - 1 : WEND
A = 1 : B = 2 : C = A + B
PRINT C; K




' Step into from the start, through every statement once, in order.
' debug: entry 2:1
' debug: in 3:1
' debug: in 4:3
' debug: in 3:1
' debug: print I = 1
' debug: in 4:3
' debug: in 3:1
' debug: in 6:1
' debug: in 7:3
' debug: in 11:1
' debug: in 11:15
' debug: in 12:1
' debug: in 12:15
' debug: in 12:1
' debug: in 12:15
' debug: in 12:1
' debug: print K = 3
' debug: in 13:1
' debug: in 13:9
' debug: in 13:17
' debug: in 14:1
' debug: in end
' Step over goes the same way where nothing is called.
' debug: entry 2:1
' debug: over 3:1
' debug: over 4:3
' debug: over 3:1
' debug: over 4:3
' debug: over 3:1
' debug: over 6:1
' debug: over 7:3
' debug: over 11:1
' Breakpoints: a line without code moves on, the ELSE branch is never reached, END IF has no code.
' debug: entry 2:1
' debug: break 5 -> 6
' debug: break 8 -> 9
' debug: break 10 -> 11
' debug: continue 6:1
' debug: continue 11:1
' debug: print J = 1
' debug: continue end
' debug: entry 2:1
' debug: until 13 13:1
' debug: print K = 3
' debug: out end
