' A text item READ into a number variable stops the program at the READ's line, inside a procedure too.
' run: both (the embedded machine holds to the same expectations)
' expect: ANN
' expect stderr: [Vm Error]: 109 at RP=144h
' expect stderr: read_text_as_number.bas:11: run-time error 109: READ of a text DATA item into a number variable
' expect exit: 1
DATA "ANN", "BOB"
SUB NEXTAGE()
  READ NAME$
  PRINT NAME$
  READ AGE
END SUB
NEXTAGE
