' A recursion deeper than the stack ends with a stack overflow instead of writing over the program's
' data: A(300) must never be reached by the frames.
DIM A(300)
FUNCTION D(N)
  IF N = 0 THEN D = 0 : ELSE D = 1 + D(N - 1)
END FUNCTION
A(300) = 7
' expect: 40
PRINT D(40)
PRINT D(60)
PRINT A(300)
' expect stderr: [Vm Error]: 1002 at RP=1eah
' expect stderr: stack_overflow.bas:5: run-time error 1002: stack overflow
' expect exit: 1
' run: both (the embedded machine holds to the same expectations)
