' DATA, READ and RESTORE: numbers and texts read in order, a loop over a table, RESTORE to the start and to a label.
' run: both (the embedded machine holds to the same expectations)
' expect: 3 ANN 1.500000
DATA 3, "ANN", 1.5
READ N, NAME$, X!
PRINT N; " "; NAME$; " "; X!
' An integer item for a float variable is converted, a float item for an integer truncated as "=" does; a text
' variable gets any item as it is written.
' expect: -2.000000 7 -0.25
DATA -2, 7.9, -0.25
READ F!, I, T$
PRINT F!; " "; I; " "; T$
' A table read in a loop, into an array.
' expect: 10 20 30 sum 60
DIM V(3)
DATA 10, 20, 30
FOR K = 0 TO 2
  READ V(K)
  PRINT V(K); " ";
NEXT
PRINT "sum "; V(0) + V(1) + V(2)
' RESTORE alone starts again at the first item; RESTORE label at the first item after the label.
' expect: 3 ANN
RESTORE
READ N, NAME$
PRINT N; " "; NAME$
' expect: BLUE 2
RESTORE COLOURS
READ C$, C2
PRINT C$; " "; C2
COLOURS: DATA "BLUE", 2
' DATA inside a procedure is one table with the rest, in the order of the text; READ works in procedures too.
' expect: from a SUB: 5
' expect: 6
BEFORE:
SUB SHOW()
  DATA 5
  READ Q
  PRINT "from a SUB: "; Q
END SUB
SIX: DATA 6
RESTORE SIX
READ LAST
RESTORE BEFORE
SHOW
PRINT LAST
' The words are still names.
' expect: 6
DATA = 1 : READ = 2 : RESTORE = 3
PRINT DATA + READ + RESTORE
