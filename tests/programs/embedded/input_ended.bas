' On the embedded machine as on the desktop: the first read at the end of input gets an empty text, the next one
' ends the run (after the run time, as every run ends) with the line of that read and exit status 1.
' run: embedded
' stdin: a
' expect: ?
' expect: got a
' expect:
' expect:
' expect: ?
' expect: got 
' expect:
' expect:
' expect: ?
' expect: 本次运行耗时N ms
' expect stderr: input_ended.bas:19: input ended
' expect exit: 1
A$ = ""
WHILE A$ <> "q"
  INPUT A$
  PRINT "got " + A$
WEND
PRINT "never"
