' A string array and texts: the values the debugger reads are the machine's texts.
DIM A$(3)
A$(0) = "one" : A$(1) = "two"
A$(2) = A$(0) + A$(1)
S$ = A$(2)
PRINT S$

' debug: entry 3:1
' debug: in 3:17
' debug: print A$(0) = "one"
' debug: in 4:1
' debug: in 5:1
' debug: print A$(2) = "onetwo"
' debug: print A$(1) + "!" = "two!"
' debug: in 6:1
' debug: print S$ = "onetwo"
' debug: print S$ = A$(2) = 1
