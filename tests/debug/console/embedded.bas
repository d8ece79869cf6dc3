' The same session on the embedded machine (kestrel --embedded-run --debug): answers on stderr, the output list's
' lines alone on stdout (each PRINT item a line of its own, as the machine's list has them).
SUB SHOW(V%)
  PRINT "V is "; V%
END SUB
I = 1
WHILE I < 4
  SHOW(I * 10)
  I = I + 1
WEND
PRINT "done"

' stdin: break embedded.bas:4
' stdin: break embedded.bas:2
' stdin: continue
' stdin: backtrace
' stdin: print V% + 1
' stdin: locals
' stdin: finish
' stdin: print I
' stdin: set I = 2
' stdin: next
' stdin: bogus
' stdin: print I +
' stdin: delete 1
' stdin: continue
' stdin: continue
' expect: V is 
' expect: 10
' expect:
' expect:
' expect: V is 
' expect: 30
' expect:
' expect:
' expect: done
' expect:
' expect:
' expect stderr: stopped (entry) at embedded.bas:6:1
' expect stderr:   6  I = 1
' expect stderr: (debug) breakpoint 1 at embedded.bas:4
' expect stderr: (debug) breakpoint 2 at embedded.bas:4 (line 2 has no code: moved to line 4)
' expect stderr: (debug) stopped (breakpoint 1) at embedded.bas:4:3
' expect stderr:   4    PRINT "V is "; V%
' expect stderr: (debug) #0 SHOW at embedded.bas:4
' expect stderr: #1 main at embedded.bas:8
' expect stderr: (debug) V% + 1 = 11
' expect stderr: (debug) V = 10
' expect stderr: (debug) stopped (step) at embedded.bas:9:3
' expect stderr:   9    I = I + 1
' expect stderr: (debug) I = 1
' expect stderr: (debug) I = 2
' expect stderr: (debug) stopped (step) at embedded.bas:7:1
' expect stderr:   7  WHILE I < 4
' expect stderr: (debug) unknown command: bogus (help lists them)
' expect stderr: (debug) cannot print: expression ends too early
' expect stderr: (debug) deleted
' expect stderr: (debug) stopped (breakpoint 2) at embedded.bas:4:3
' expect stderr:   4    PRINT "V is "; V%
' expect stderr: (debug) the program has ended
' machine: embedded
