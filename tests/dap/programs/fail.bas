' fail.bas: a run-time error in the third statement.
A = 0
PRINT "before"
B = 10 / A
PRINT "after"
