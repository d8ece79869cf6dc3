' GOSUB: a subroutine waiting for its RETURN is a frame; a number on the stack is not (40: a return address).
FUNCTION PLUS%(V%)
  PLUS = V% + 1
END FUNCTION

N = 3 : GOSUB SHOW
N = 4 : GOSUB TWICE
GOTO DONE
SHOW:
  PRINT "N is "; N
  RETURN
TWICE:
  GOSUB SHOW
  GOSUB SHOW
  RETURN
DONE:
X = 40 + PLUS(N)
PRINT X

' debug: entry 6:1
' debug: in 6:9
' debug: in 10:3
' debug: stack SHOW main
' debug: in 11:3
' debug: in 7:1
' debug: over 7:9
' debug: over 8:1
' debug: entry 6:1
' debug: break 10
' debug: continue 10:3
' debug: continue 10:3
' debug: stack SHOW TWICE main
' debug: print N = 4
' debug: out 14:3
' debug: stack TWICE main
' debug: out 10:3
' debug: stack SHOW TWICE main
' debug: clear
' debug: out 15:3
' debug: out 8:1
' debug: break 3
' debug: continue 3:3
' debug: stack PLUS main
' debug: print V% = 4
' debug: out 18:1
' debug: print X = 45
