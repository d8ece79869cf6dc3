' The execution history on the console: history lists the statements with the variable each wrote, back steps
' into the past, where set is refused, and going forward again reads no INPUT twice.
INPUT N
T = N * 2
T = T + 1
PRINT T

' stdin: next
' stdin: 5
' stdin: next
' stdin: history
' stdin: back
' stdin: print T
' stdin: back
' stdin: set N = 9
' stdin: history 2
' stdin: back
' stdin: next
' stdin: print N
' stdin: continue
' expect: ?11
' expect stderr: stopped (entry) at history.bas:3:1
' expect stderr:   3  INPUT N
' expect stderr: (debug) stopped (step) at history.bas:4:1
' expect stderr:   4  T = N * 2
' expect stderr: (debug) stopped (step) at history.bas:5:1
' expect stderr:   5  T = T + 1
' expect stderr: (debug)    #0 history.bas:3:1  N = 5
' expect stderr:    #1 history.bas:4:1  T = 10
' expect stderr: (debug) stopped (step) at history.bas:4:1
' expect stderr:   4  T = N * 2
' expect stderr:   (from the history, 1 statement back: step, next and finish go forward, continue returns to where the program stands)
' expect stderr: (debug) T = 0
' expect stderr: (debug) stopped (step) at history.bas:3:1
' expect stderr:   3  INPUT N
' expect stderr:   (from the history, 2 statements back: step, next and finish go forward, continue returns to where the program stands)
' expect stderr: (debug) cannot set N: this is an earlier state from the history; continue comes back to where the program stands
' expect stderr: (debug) -> #0 history.bas:3:1  N = 5
' expect stderr:    #1 history.bas:4:1  T = 10
' expect stderr: (debug) this is the oldest statement kept
' expect stderr: (debug) stopped (step) at history.bas:4:1
' expect stderr:   4  T = N * 2
' expect stderr:   (from the history, 1 statement back: step, next and finish go forward, continue returns to where the program stands)
' expect stderr: (debug) N = 5
' expect stderr: (debug) the program has ended
