' sine.bas: a chart drawn from BASIC. The runner's line chart collects points and draws them once, when a point
' reaches the end of the x range. This one draws 800 * sin(x) for x from 0 to 360 degrees and also prints a few of
' the values, so the console shows what the window draws. Run it in the window to see the chart:
'   kestrel --build sine.bas && gantry sine.bin
USE "GRAPHICS.LIB"
USE "MATH.LIB"

PI! = 3.14159265
DEGREES = 0
WHILE DEGREES <= 360
  X! = DEGREES
  Y! = 800.0 * SIN!(X! * PI! / 180.0)
  CHARTPOINT(X!, Y!, 360.0, 1000.0)
  IF DEGREES MOD 90 = 0 THEN PRINT DEGREES; " degrees: "; INT(Y!)
  DEGREES = DEGREES + 5
WEND
PRINT "73 points charted"

' expect: 0 degrees: 0
' expect: 90 degrees: 800
' expect: 180 degrees: 0
' expect: 270 degrees: -800
' expect: 360 degrees: 0
' expect: 73 points charted
