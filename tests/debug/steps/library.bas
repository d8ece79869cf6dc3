' A library's procedures: steps stop on the library's own lines, breakpoints go there by its name.
USE "NUMBERS.BAS"
G = GCD(12, 8)
PRINT G

' debug: entry 3:1
' debug: in NUMBERS.BAS:10:3
' debug: stack GCD main
' debug: print NUM_A = 12
' debug: in NUMBERS.BAS:11:3
' debug: in NUMBERS.BAS:12:3
' debug: in NUMBERS.BAS:13:5
' debug: out 4:1
' debug: print G = 4
' debug: entry 3:1
' debug: break NUMBERS.BAS:16 -> 17
' debug: continue NUMBERS.BAS:17:3
' debug: print NUM_A = 4
