' PROMPT.BAS: asking the user for a value. Bring them in with:  USE "PROMPT.BAS"
'   ASKINT%(Q$)     shows Q$, reads a whole number
'   ASKFLOAT!(Q$)   shows Q$, reads a number with a fraction
' INPUT itself prints a "?" before reading; these show the question first, on the same line.
' For a line of text use INPUT T$ and CHOMP$(T$) of STRING.LIB: the text keeps its line feed.
' The locals of these procedures all begin with ASK_, so they never meet the names of your program.
''' Shows the question Q$ and reads a whole number typed after it, on the same line.
FUNCTION ASKINT%(ASK_Q$)
  PRINT ASK_Q$;
  INPUT ASK_N%
  ASKINT = ASK_N%
END FUNCTION
''' Shows the question Q$ and reads a number with a fraction typed after it, on the same line.
FUNCTION ASKFLOAT!(ASK_Q$)
  PRINT ASK_Q$;
  INPUT ASK_X!
  ASKFLOAT! = ASK_X!
END FUNCTION
