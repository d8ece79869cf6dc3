' guess.bas: a guessing game. The program picks a number from 1 to 100 and you have 7 tries to find it; after each
' guess it answers higher or lower. (Halving the range each time always finds it within 7 tries.)
' INPUT prints "?" and reads a number you type. RND% comes from MATH.LIB.
USE "MATH.LIB"

SECRET = RND(100) + 1
TRIES = 0
GUESS = 0
PRINT "I am thinking of a number from 1 to 100. You have 7 tries."
WHILE GUESS <> SECRET AND TRIES < 7
  PRINT "Your guess";
  INPUT GUESS
  TRIES = TRIES + 1
  IF GUESS < SECRET THEN PRINT "Higher!"
  IF GUESS > SECRET THEN PRINT "Lower!"
WEND
IF GUESS = SECRET THEN
  PRINT "Right! It was "; SECRET; ". You needed "; TRIES; " tries."
ELSE
  PRINT "Out of tries: it was "; SECRET; "."
END IF

' The number is random and the game waits for a person: the tests only build it.
' expect build: only
