' INPUT prompts with "?" for each variable and reads one line each from standard input.
' stdin: 42
' stdin: 2.5
' stdin: hello
' stdin: 7
' expect raw: ???got 42 2.500000 hello\n?44\n
INPUT A, F!; S$
' A string read keeps the line feed that ended the line.
PRINT "got "; A; " "; F!; " "; S$;
INPUT B
PRINT A + B - 5
