' A function that calls itself: the stack grows a frame a call, each with its own N.
FUNCTION FACT%(N%)
  IF N% <= 1 THEN
    FACT = 1
  ELSE
    FACT = N% * FACT(N% - 1)
  END IF
END FUNCTION

R = FACT(3)
PRINT R

' debug: entry 10:1
' debug: in 3:3
' debug: in 6:5
' debug: in 3:3
' debug: in 6:5
' debug: in 3:3
' debug: stack FACT FACT FACT main
' debug: print N% = 1
' debug: in 4:5
' debug: in 11:1
' debug: print R = 6
' debug: entry 10:1
' debug: break 4
' debug: continue 4:5
' debug: stack FACT FACT FACT main
' debug: out 11:1
' debug: print R = 6
' debug: entry 10:1
' debug: break 3 if N% = 2
' debug: continue 3:3
' debug: stack FACT FACT main
' debug: print N% = 2
' debug: over 6:5
' debug: over 11:1
