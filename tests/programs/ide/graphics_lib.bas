' GRAPHICS.LIB on the console: pictures work in memory, keys are up, showing draws nothing.
' Pixels read back unscaled: 5 bits of red, 6 of green, 5 of blue (white is &H1F3F1F = 2047775).
USE "GRAPHICS.LIB"

A = NEWPIC(4, 3)
B = NEWPIC(4, 3)
PRINT "pictures "; A; " "; B
SETPIXEL(A, 1, 2, &HFFFFFF)
PRINT "white "; GETPIXEL(A, 1, 2); " black "; GETPIXEL(A, 0, 0); " outside "; GETPIXEL(A, 4, 0)
SETPIXEL(A, 9, 9, &HFFFFFF)
FILLPIC(B, &HFF0000)
PRINT "red "; GETPIXEL(B, 3, 2)
' Copy all of A over B except its black pixels: only the white one arrives.
COPYPIC(B, 0, 0, A, 0, 0, 4, 3, KEY16(0))
PRINT "keyed "; GETPIXEL(B, 1, 2); " "; GETPIXEL(B, 0, 0)
COPYPIC(B, 0, 0, A, 0, 0, 4, 3, -1)
PRINT "opaque "; GETPIXEL(B, 0, 0)
PRINT "key16 "; KEY16(&HFF00FF); " rgb "; RGB(255, 128, 0)
PRINT "left arrow "; KEYDOWN(&H25)
SHOWPIC(A)
SHOWCONSOLE()
T = LOADPIC("three_by_two.tga")
PRINT "loaded "; T; " magenta "; GETPIXEL(T, 2, 1); " green "; GETPIXEL(T, 1, 0)
PRINT "missing "; LOADPIC("nothing.tga")
FREEPIC(A)
PRINT "reused "; NEWPIC(1, 1)
PAUSE(5)
CHARTPOINT(1.0, 2.0, 10.0, 10.0)
PRINT "done"

' expect: pictures 0 1
' expect: white 2047775 black 0 outside 0
' expect: red 2031616
' expect: keyed 2047775 2031616
' expect: opaque 0
' expect: key16 63519 rgb 16744448
' expect: left arrow 0
' expect: loaded 2 magenta 2031647 green 16128
' expect: missing -1
' expect: reused 0
' expect: done
