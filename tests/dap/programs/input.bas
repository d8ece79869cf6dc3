' input.bas: reads a number and prints it.
INPUT N
PRINT "got "; N
