' primes.bas: the sieve of Eratosthenes with an array.
' DIM SIEVE(101) gives the elements 0 to 100; an element is 1 once its number is known to be composite.
' A ";" at the end of a PRINT keeps the next output on the same line.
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

PRINT "Primes up to "; N; ":"
COUNT = 0
I = 2
WHILE I <= N
  IF SIEVE(I) = 0 THEN
    PRINT I; " ";
    COUNT = COUNT + 1
  END IF
  I = I + 1
WEND
PRINT
PRINT COUNT; " primes"
