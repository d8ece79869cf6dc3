' Recursive procedures with a larger stack for the deep case.
VASM(".STACK 100000")
FUNCTION FACT(N)
  IF N < 2 THEN FACT = 1 : ELSE FACT = N * FACT(N - 1)
END FUNCTION
FUNCTION FIB(N)
  IF N < 2 THEN
    FIB = N
  ELSE
    FIB = FIB(N - 1) + FIB(N - 2)
  END IF
END FUNCTION
FUNCTION DEPTH(N)
  IF N = 0 THEN DEPTH = 0 : ELSE DEPTH = 1 + DEPTH(N - 1)
END FUNCTION
FUNCTION REV$(S$, N)
  IF N = 0 THEN
    REV$ = ""
  ELSE
    REV$ = REV$(S$, N - 1) + N
  END IF
END FUNCTION
' expect: 3628800 55 1000
PRINT FACT(10); " "; FIB(10); " "; DEPTH(1000)
' expect: 12345
PRINT REV$("x", 5)
' run: both (the embedded machine holds to the same expectations)
