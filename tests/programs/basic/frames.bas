' Procedure frames at run time: local arrays (numbers and strings), locals that survive recursion,
' INPUT and LOADPTR on locals, and string parameters handed down a chain of calls.
FUNCTION SUMSQ(N)
  DIM T(4)
  I = 0
  WHILE I < N : T(I) = I * I : I = I + 1 : WEND
  T(9) = T(9) + 100
  S = 0
  I = 0
  WHILE I < 4 : S = S + T(I) : I = I + 1 : WEND
  SUMSQ = S
END FUNCTION
' expect: 114
PRINT SUMSQ(4)
FUNCTION JOIN$(A$, B$)
  DIM P$(2, 2)
  P$(0, 0) = A$
  P$(1, 1) = B$
  P$(1, 0) = P$(0, 0) + "-" + P$(1, 1)
  JOIN$ = "<" + P$(1, 0) + P$(0, 1) + ">"
END FUNCTION
' expect: <ab-cd>
PRINT JOIN$("ab", "cd")
FUNCTION NEST$(S$, N)
  DIM K$(1)
  K$(0) = S$
  IF N > 0 THEN K$(0) = NEST$(S$ + ".", N - 1) + S$
  NEST$ = K$(0)
END FUNCTION
' expect: x...x..x.x
PRINT NEST$("x", 3)
SUB ASK()
  DIM SHARED P
  INPUT V, W$
  LOADPTR P V
  VASM("LD int r0,[VINT_P]")
  VASM("LD int r1,[r0]")
  VASM("CAL int ADD r1,1")
  VASM("LD int [r0],r1")
  ' The string read keeps its line feed.
  PRINT V * 2; " "; W$;
END SUB
' stdin: 20
' stdin: hello
' expect: ??42 hello
ASK()
' expect: 0
PRINT V
