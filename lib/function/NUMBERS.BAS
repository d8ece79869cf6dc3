' NUMBERS.BAS: whole-number functions written in plain BASIC. Bring them in with:  USE "NUMBERS.BAS"
'   GCD%(A%, B%)      greatest common divisor (0 when both are 0)
'   LCM%(A%, B%)      least common multiple
'   POWER%(B%, E%)    B% to the power E% (E% from 0 up)
'   ISPRIME%(N%)      1 when N% is a prime, else 0
'   FACTORIAL%(N%)    N! (fits a 32-bit number up to 12!)
' The locals of these procedures all begin with NUM_, so they never meet the names of your program.
''' The greatest common divisor of A% and B% (signs ignored); 0 when both are 0.
FUNCTION GCD%(NUM_A%, NUM_B%)
  IF NUM_A < 0 THEN NUM_A = -NUM_A
  IF NUM_B < 0 THEN NUM_B = -NUM_B
  WHILE NUM_B <> 0
    NUM_T = NUM_A MOD NUM_B
    NUM_A = NUM_B
    NUM_B = NUM_T
  WEND
  GCD = NUM_A
END FUNCTION
''' The least common multiple of A% and B%; 0 when either is 0.
FUNCTION LCM%(NUM_A%, NUM_B%)
  LCM = 0
  NUM_G = GCD(NUM_A, NUM_B)
  IF NUM_G <> 0 THEN LCM = NUM_A / NUM_G * NUM_B
END FUNCTION
''' B% multiplied by itself E% times; 1 when E% is 0 or below.
FUNCTION POWER%(NUM_B%, NUM_E%)
  NUM_R = 1
  WHILE NUM_E > 0
    NUM_R = NUM_R * NUM_B
    NUM_E = NUM_E - 1
  WEND
  POWER = NUM_R
END FUNCTION
''' 1 when N% is a prime number, else 0 (0 and 1 are no primes).
FUNCTION ISPRIME%(NUM_N%)
  NUM_R = 1
  IF NUM_N < 2 THEN NUM_R = 0
  NUM_D = 2
  WHILE NUM_R = 1 AND NUM_D * NUM_D <= NUM_N
    IF NUM_N MOD NUM_D = 0 THEN NUM_R = 0
    NUM_D = NUM_D + 1
  WEND
  ISPRIME = NUM_R
END FUNCTION
''' N! = 1 * 2 * ... * N%; 1 for N% up to 1. Fits a whole number up to 12!.
FUNCTION FACTORIAL%(NUM_N%)
  NUM_R = 1
  WHILE NUM_N > 1
    NUM_R = NUM_R * NUM_N
    NUM_N = NUM_N - 1
  WEND
  FACTORIAL = NUM_R
END FUNCTION
