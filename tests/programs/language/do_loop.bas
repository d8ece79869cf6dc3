' DO ... LOOP with the test at the top, at the bottom or nowhere (left with EXIT DO).
' run: both (the embedded machine holds to the same expectations)
' expect: 3
N = 0
DO WHILE N < 3
  N = N + 1
LOOP
PRINT N
' expect: 0
DO UNTIL N = 0 : N = N - 1 : LOOP
PRINT N
' A test at the bottom runs the body at least once.
' expect: once
DO
  PRINT "once"
LOOP WHILE N > 0
' expect: 4
DO
  N = N + 1
LOOP UNTIL N >= 4
PRINT N
' expect: 7
DO
  N = N + 1
  IF N = 7 THEN EXIT DO
LOOP
PRINT N
' DO followed by ":" is a label, as it always was; DO and LOOP are names too.
' expect: label 2
DO = 1 : LOOP = 1
DO: DO = DO + 1
PRINT "label "; DO
