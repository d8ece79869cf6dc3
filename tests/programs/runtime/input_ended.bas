' A loop that reads until it is told to stop cannot spin forever on a closed input: the first read at the end of
' input gets an empty text, the next one ends the run with the line of that read and exit status 1.
' stdin: a
' stdin: b
' expect raw: ?got a\n?got b\n?got \n?
' expect stderr: input_ended.bas:11: input ended
' expect exit: 1
USE "STRING.LIB"
A$ = ""
WHILE CHOMP$(A$) <> "q"
  INPUT A$
  PRINT "got " + CHOMP$(A$)
WEND
PRINT "never"
