' FOR ... NEXT: counting up and down, float steps, no pass when already past, limit and step evaluated once.
' run: both (the embedded machine holds to the same expectations)
' expect: 1,2,3,
FOR I = 1 TO 3
  PRINT I; ",";
NEXT I
PRINT
' expect: 10,7,4,1,
FOR I = 10 TO 1 STEP -3
  PRINT I; ",";
NEXT
PRINT
' expect: 0.000000,0.250000,0.500000,0.750000,1.000000,
FOR X! = 0.0 TO 1.0 STEP 0.25
  PRINT X!; ",";
NEXT X!
PRINT
' expect: none
FOR I = 5 TO 1
  PRINT "never"
NEXT
PRINT "none"
' Without a pass the counter keeps its start.
' expect: after 5
PRINT "after "; I
' expect: 3 times
N = 3 : C = 0
FOR I = 1 TO N
  N = 10
  C = C + 1
NEXT
PRINT C; " times"
' Nested loops, one of them on one line.
' expect: 11,12,21,22,
FOR I = 1 TO 2
  FOR J = 1 TO 2
    PRINT I * 10 + J; ",";
  NEXT J
NEXT I
PRINT
' expect: 10
S = 0
FOR I = 1 TO 4 : S = S + I : NEXT I
PRINT S
' NEXT, STEP and TO are still names.
' expect: 6
NEXT = 1 : STEP = 2 : TO = 3
PRINT NEXT + STEP + TO
