' INPUT with a prompt: ";" adds "? ", "," shows the prompt alone; a text comes without its line feed.
' run: both (the embedded machine holds to the same expectations)
' stdin: Ada
' stdin: 42
' stdin: 2.5
' stdin: q
' stdin:
' stdin: one
' stdin: two
' expect raw: Name? [Ada]\n
INPUT "Name"; N$
PRINT "["; N$; "]"
' expect raw: Age: 43\n
INPUT "Age: ", AGE
PRINT AGE + 1
' expect raw: Size? 3.500000\n
INPUT "Size"; S!
PRINT S! + 1.0
' The text compares as typed: no CHOMP$ needed.
' expect raw: Again? quit\n
INPUT "Again"; A$
IF A$ = "q" THEN PRINT "quit"
' An empty line gives the empty text.
' expect raw: >1\n
INPUT ">", E$
PRINT E$ = ""
' One prompt, then one line for each variable.
' expect raw: Two? one/two\n
INPUT "Two"; X$, Y$
PRINT X$; "/"; Y$
