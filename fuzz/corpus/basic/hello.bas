' hello.bas: the first program. Build and run it with:  ./kit run examples/hello.bas
' PRINT writes its items and then a line end; ";" between items prints them side by side.
NAME$ = "Kestrel"
PRINT "Hello from "; NAME$; "!"
PRINT "1 + 2 = "; 1 + 2

' What the program prints (the test suite checks it):
' expect: Hello from Kestrel!
' expect: 1 + 2 = 3
