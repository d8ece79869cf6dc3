' The text functions of STRING.LIB, pulled in by a lower-case USE line.
' expect: 5 0
' expect: 66 -1 -1 195
' expect: 97 0
' expect: Hi
' expect: est|ke|el|[]
' expect: kes|rel|ab
' expect: 5 0 1
' expect: HELLO, WORLD 1
' expect: hello, world 1
' expect: desserts
' expect: -42!
' expect: 13
' expect: 0 -7 3 0 0
' expect: ?<typed text>
' stdin: typed text
use "string.lib"
PRINT LEN("hello"); " "; LEN("")
PRINT CHARAT("AB", 1); " "; CHARAT("AB", 2); " "; CHARAT("AB", -1); " "; CHARAT("é", 0)
PRINT ASC("a"); " "; ASC("")
PRINT CHR$(72) + CHR$(105)
PRINT MID$("kestrel", 2, 3); "|"; MID$("kestrel", 0, 3); "|"; MID$("kestrel", 6, 10); "|["; MID$("abc", 5, 2); "]"
PRINT LEFT$("kestrel", 3); "|"; RIGHT$("kestrel", 3); "|"; RIGHT$("ab", 5)
PRINT INSTR("kestrel", "rel"); " "; INSTR("kestrel", "x"); " "; INSTR("kestrel", "")
PRINT UCASE$("Hello, World 1")
PRINT LCASE$("Hello, World 1")
PRINT REVERSE$("stressed")
PRINT STR$(-42) + "!"
PRINT VAL("  12abc") + 1
PRINT VAL("abc"); " "; VAL(" -7x"); " "; VAL("+3"); " "; VAL("-"); " "; VAL("")
INPUT T$
PRINT "<"; CHOMP$(T$); ">"
