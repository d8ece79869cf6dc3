' READ past the last DATA item stops the program at the READ's line, on both machines.
' run: both (the embedded machine holds to the same expectations)
' expect: 1 2
' expect stderr: [Vm Error]: 108 at RP=1a6h
' expect stderr: read_past_data.bas:10: run-time error 108: READ found no DATA item left
' expect exit: 1
DATA 1, 2
READ A, B
PRINT A; " "; B
READ C
PRINT "never"
