' PROMPT.BAS shows its question, then INPUT adds "?"; what is typed is not echoed on the console.
' expect: First number?Second number?Sum: 7
' expect: A fraction?2.500000
' stdin: 3
' stdin: 4
' stdin: 1.25
USE "PROMPT.BAS"
A = ASKINT("First number")
B = ASKINT("Second number")
PRINT "Sum: "; A + B
X! = ASKFLOAT!("A fraction")
PRINT X! * 2.0
