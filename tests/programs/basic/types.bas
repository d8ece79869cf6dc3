' The three types, the suffixes that name them and the conversions between them.
' expect: 3 3.000000 3.500000
A = 7 / 2
B! = 7 / 2
C! = 7.0 / 2
PRINT A; " "; B!; " "; C!
' A float stored into an integer is truncated toward zero.
' expect: 2 -2
D = 2.7
E% = -2.7
PRINT D; " "; E
' Numbers into strings and strings into numbers.
' expect: N=42 F=1.500000
S$ = 42
T$ = 1.5
PRINT "N=" + S$; " F=" + T$
' expect: 43 2.500000
N = "42"
X! = "1.5"
PRINT N + 1; " "; X! + 1
' A number meeting a string in "+" becomes text.
' expect: id7 8id 2.500000x
P$ = "id" + 7
Q$ = 8 + "id"
R$ = 2.5 + "x"
PRINT P$; " "; Q$; " "; R$
' A, A% are one variable; A! and A$ are others.
' expect: 5 5 0.000000 []
A% = 5
PRINT A; " "; A%; " "; A!; " ["; A$; "]"
' Integer operators, comparisons as 0 and 1, AND and OR on them, NOT.
' expect: 1 -3 1 0 1 1
PRINT 7 MOD 3; " "; -3; " "; (1 < 2) AND (2 < 3); " "; NOT 5; " "; 0 OR 1; " "; NOT 0
' expect: 1 1 1 0 1 1
PRINT "abc" < "abd"; " "; "b" > "abc"; " "; "x" = "x"; " "; "x" <> "x"; " "; 2.5 >= 2; " "; 1 <= 1
' expect: 255 -1 12
PRINT &HFF; " "; &HFFFFFFFF; " "; 12
' run: both (the embedded machine holds to the same expectations)
