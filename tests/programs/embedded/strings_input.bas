' A BASIC program on the embedded machine: INPUT reads standard input (a string without its line
' feed), strings are joined in slots, and every PRINT item is a line of the output list.
' run: embedded
' stdin: Ada
' stdin: 41
' expect: ?
' expect: ?
' expect: hello Ada
' expect: 9
' expect:
' expect:
' expect: 42
' expect: 20
' expect:
' expect:
' expect: 本次运行耗时N ms
USE "STRING.LIB"
INPUT N$
INPUT A
S$ = "hello " + N$
PRINT S$; LEN%(S$)
PRINT A + 1; A / 2
END
