' A recursion without end is a stack overflow (1002, at the frame that would reach below the stack
' area) and ends the run, instead of overwriting the array that lies below the stack.
' run: embedded
' expect: deep
' expect:
' expect:
' expect: 运行错误，错误代码code=1002!
' expect: 本次运行耗时N ms
' expect stderr: stack_overflow.bas:13: run-time error 1002: stack overflow
' expect exit: 1
DIM A(30)
FUNCTION D(N)
  D = 1 + D(N + 1)
END FUNCTION
A(30) = 5
PRINT "deep"
PRINT D(1)
PRINT A(30)
