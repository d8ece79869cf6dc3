' READ past the last DATA item on the embedded machine (and on the board, which runs the same sources): the run
' error 108 at the READ's line.
' run: embedded
' expect: 12
' expect:
' expect:
' expect: 运行错误，错误代码code=108!
' expect: 本次运行耗时N ms
' expect stderr: read_data.bas:14: run-time error 108: READ found no DATA item left
' expect exit: 1
DATA 3, 4
READ A, B
PRINT A * B
READ C
