' LOADPTR stores a variable's address; inline VAsm reads through it. CFLINE renumbers lines.
X = 31
LOADPTR P X
VASM("LD int r0,[VINT_P]")
VASM("LD int r1,[r0]")
VASM("CAL int ADD r1,1")
VASM("LD int [r0],r1")
' expect: 32
PRINT X
DIM T(3)
LOADPTR Q T(2)
T(2) = 5
VASM("LD int r0,[VINT_Q]")
VASM("LD int r1,[r0]")
VASM("OUT 3,r1")
' expect: 5
PRINT
CFLINE 500
' expect: ok
PRINT "ok"
' run: both (the embedded machine holds to the same expectations)
