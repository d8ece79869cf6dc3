' loop.bas: runs until it is paused or ended.
I = 0
WHILE 1 = 1
  I = I + 1
WEND
