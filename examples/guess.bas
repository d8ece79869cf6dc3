' guess.bas: a guessing game. The program picks a number from 1 to 100; you guess, it answers higher or lower.
' INPUT prints "?" and reads a number you type. RND% comes from MATH.LIB.
USE "MATH.LIB"

SECRET = RND(100) + 1
TRIES = 0
GUESS = 0
PRINT "I am thinking of a number from 1 to 100."
WHILE GUESS <> SECRET
  PRINT "Your guess";
  INPUT GUESS
  TRIES = TRIES + 1
  IF GUESS < SECRET THEN PRINT "Higher!"
  IF GUESS > SECRET THEN PRINT "Lower!"
WEND
PRINT "Right! It was "; SECRET; ". You needed "; TRIES; " tries."
