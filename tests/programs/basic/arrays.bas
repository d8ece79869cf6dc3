' Arrays of one to three dimensions; an index past the end (or negative) selects the last element.
DIM V(5), M(2, 3), C(2, 3, 4), S$(3)
I = 0
WHILE I < 5 : V(I) = I * 10 : I = I + 1 : WEND
' expect: 0 10 40 40 40
PRINT V(0); " "; V(1); " "; V(4); " "; V(5); " "; V(-1)
R = 0
WHILE R < 2
  K = 0
  WHILE K < 3 : M(R, K) = R * 10 + K : K = K + 1 : WEND
  R = R + 1
WEND
' expect: 0 2 10 12 12
PRINT M(0, 0); " "; M(0, 2); " "; M(1, 0); " "; M(1, 2); " "; M(9, 9)
C(1, 2, 3) = 123
C(0, 1, 2) = 12
' expect: 123 12 123
PRINT C(1, 2, 3); " "; C(0, 1, 2); " "; C(5, 5, 5)
' String arrays start with empty strings and keep their own copies.
S$(0) = "zero"
S$(2) = S$(0) + "!"
S$(0) = "changed"
' expect: [changed][][zero!]
PRINT "["; S$(0); "]["; S$(1); "]["; S$(2); "]"
' Index expressions may be any integer expression, including array elements.
' expect: 20
PRINT V(V(1) / 5)
' run: both (the embedded machine holds to the same expectations)
