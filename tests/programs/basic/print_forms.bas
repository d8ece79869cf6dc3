' PRINT: ";" joins items, "," puts a tab between them, a trailing separator keeps the line open,
' PRINT alone ends the line.
' expect raw: 12\n1\t2\nab3\n\t4\nx\n\n-7 2.500000 s\n
PRINT 1; 2
PRINT 1, 2
PRINT "a"; "b";
PRINT 3
PRINT , 4
PRINT "x"
PRINT
PRINT -7; " "; 2.5; " "; "s"
' run: both (the embedded machine holds to the same expectations)
