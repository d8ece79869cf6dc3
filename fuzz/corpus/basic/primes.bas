' primes.bas: the sieve of Eratosthenes with an array.
' DIM SIEVE(101) gives the elements 0 to 100; an element is 1 once its number is known to be composite.
DIM SIEVE(101)
N = 100
I = 2
WHILE I <= N
  SIEVE(I) = 0
  I = I + 1
WEND

I = 2
WHILE I * I <= N
  IF SIEVE(I) = 0 THEN
    J = I * I
    WHILE J <= N
      SIEVE(J) = 1
      J = J + I
    WEND
  END IF
  I = I + 1
WEND

' The primes are gathered into one line of text: a number joined to a text becomes its digits.
LIST$ = "Primes up to " + N + ":"
COUNT = 0
I = 2
WHILE I <= N
  IF SIEVE(I) = 0 THEN
    LIST$ = LIST$ + " " + I
    COUNT = COUNT + 1
  END IF
  I = I + 1
WEND
PRINT LIST$
PRINT COUNT; " primes"

' What the program prints (the test suite checks it):
' expect: Primes up to 100: 2 3 5 7 11 13 17 19 23 29 31 37 41 43 47 53 59 61 67 71 73 79 83 89 97
' expect: 25 primes
