' catch.bas: a game with pictures and keys. Stars fall from the sky; move the paddle with the left and right arrow
' keys and catch them. Twenty stars fall; Escape ends the game early. Run it in the window:
'   kestrel --build catch.bas && gantry catch.bin
' The sprites come from sprites.tga beside the program (a 32 x 16 sheet: the paddle at x 0-15, a star at x 16-31,
' both on magenta, the transparent colour). The kit's build makes the file with ImageMagick into build/examples/
' (and an installed kit has it in share/kestrel/examples/); without it the program draws its own sprites.
' expect build: only
USE "GRAPHICS.LIB"
USE "MATH.LIB"

DECLARE SUB DRAWSPRITES(P%)

MAGENTA = &HFF00FF
SHEET = LOADPIC("sprites.tga")
IF SHEET < 0 THEN
  SHEET = NEWPIC(32, 16)
  DRAWSPRITES(SHEET)
END IF

SKY = NEWPIC(160, 120)
FRAME = NEWPIC(160, 120)
FILLPIC(SKY, &H102040)
I = 0
WHILE I < 40
  SETPIXEL(SKY, RND(160), RND(110), &HC0C0C0)
  I = I + 1
WEND

' Three stars fall at once; a star's row below 0 means it is waiting above the sky.
DIM STARX(3), STARY(3)
I = 0
WHILE I < 3
  STARX(I) = RND(144)
  STARY(I) = -RND(60) - 16
  I = I + 1
WEND

PADDLE = 72
CAUGHT = 0
FALLEN = 0
QUIT = 0
WHILE FALLEN < 20 AND QUIT = 0
  IF KEYDOWN(&H25) AND PADDLE > 0 THEN PADDLE = PADDLE - 3
  IF KEYDOWN(&H27) AND PADDLE < 144 THEN PADDLE = PADDLE + 3
  IF KEYDOWN(&H1B) THEN QUIT = 1
  GOSUB MOVESTARS
  COPYPIC(FRAME, 0, 0, SKY, 0, 0, 160, 120, -1)
  I = 0
  WHILE I < 3
    COPYPIC(FRAME, STARX(I), STARY(I), SHEET, 16, 0, 16, 16, KEY16(MAGENTA))
    I = I + 1
  WEND
  COPYPIC(FRAME, PADDLE, 104, SHEET, 0, 0, 16, 16, KEY16(MAGENTA))
  SHOWPIC(FRAME)
  PAUSE(25)
WEND

SHOWCONSOLE()
PRINT "You caught "; CAUGHT; " of "; FALLEN; " stars."
END:

' A star that reaches the paddle's row is caught when it overlaps the paddle; one that leaves the sky is lost.
' Either way it starts again above the sky.
MOVESTARS:
  I = 0
  WHILE I < 3
    STARY(I) = STARY(I) + 2
    IF STARY(I) >= 98 AND STARY(I) < 100 AND ABS(STARX(I) - PADDLE) < 14 THEN
      CAUGHT = CAUGHT + 1
      FALLEN = FALLEN + 1
      STARY(I) = -RND(40) - 16
      STARX(I) = RND(144)
    END IF
    IF STARY(I) > 120 THEN
      FALLEN = FALLEN + 1
      STARY(I) = -RND(40) - 16
      STARX(I) = RND(144)
    END IF
    I = I + 1
  WEND
RETURN

' The sheet drawn by hand: a light blue paddle and a yellow star, both on magenta.
SUB DRAWSPRITES(P%)
  FILLPIC(P%, &HFF00FF)
  Y = 5
  WHILE Y <= 10
    X = 1
    WHILE X <= 14
      SETPIXEL(P%, X, Y, &H40C0FF)
      X = X + 1
    WEND
    Y = Y + 1
  WEND
  D = 0
  WHILE D <= 7
    W = (7 - D) / 3
    X = 24 - W
    WHILE X <= 24 + W
      SETPIXEL(P%, X, 8 - D, &HFFD040)
      SETPIXEL(P%, X, 8 + D, &HFFD040)
      X = X + 1
    WEND
    SETPIXEL(P%, 24 - D, 8, &HFFD040)
    SETPIXEL(P%, 24 + D, 8, &HFFD040)
    D = D + 1
  WEND
END SUB
