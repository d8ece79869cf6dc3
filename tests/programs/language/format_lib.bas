' FORMAT.LIB: decimals, the short text of a float, and padding to a width.
' run: both (the embedded machine holds to the same expectations)
USE "FORMAT.LIB"
' expect: [3.14] [3] [2.50] [-1.250] [0.001]
PRINT "["; FIX$(3.14159, 2); "] ["; FIX$(2.5, 0); "] ["; FIX$(2.5, 2); "] ["; FIX$(-1.25, 3); "] ["; FIX$(0.0005, 3); "]"
' A negative number that rounds to nothing has no sign; a negative count of decimals is 0.
' expect: [0.00] [-0.50] [12]
PRINT "["; FIX$(-0.001, 2); "] ["; FIX$(-0.5, 2); "] ["; FIX$(12.3, -1); "]"
' expect: [2.5] [3] [-0.125] [0] [100] [0.1]
PRINT "["; FSTR$(2.5); "] ["; FSTR$(3.0); "] ["; FSTR$(-0.125); "] ["; FSTR$(0.0); "] ["; FSTR$(100.0); "] ["; FSTR$(0.1); "]"
' expect: [   42] [ab   ] [toolong]
PRINT "["; LPAD$("42", 5); "] ["; RPAD$("ab", 5); "] ["; LPAD$("toolong", 3); "]"
' A table of prices in a column.
' expect: item   price
' expect: tea     1.50
' expect: cake   12.25
PRINT RPAD$("item", 6); LPAD$("price", 6)
PRINT RPAD$("tea", 6); LPAD$(FIX$(1.5, 2), 6)
PRINT RPAD$("cake", 6); LPAD$(FIX$(12.25, 2), 6)
