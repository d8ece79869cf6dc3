' loan.bas: what a loan costs, month by month. FOR counts, CONST names the fixed numbers, ^ gives the growth,
' FORMAT.LIB puts the money into columns.
USE "FORMAT.LIB"
CONST MONTHS = 6
CONST RATE! = 0.01                    ' one per cent a month
INPUT "Amount to borrow"; AMOUNT!
' The payment that ends the loan after MONTHS payments.
GROWTH! = (1.0 + RATE!) ^ MONTHS
PAYMENT! = AMOUNT! * RATE! * GROWTH! / (GROWTH! - 1.0)
PRINT "Each month: "; FIX$(PAYMENT!, 2)
PRINT RPAD$("month", 7); LPAD$("interest", 10); LPAD$("left", 10)
LEFT! = AMOUNT!
FOR M = 1 TO MONTHS
  INTEREST! = LEFT! * RATE!
  LEFT! = LEFT! + INTEREST! - PAYMENT!
  IF LEFT! < 0.005 THEN LEFT! = 0.0
  M$ = M                              ' a number assigned to a text gives its digits
  PRINT RPAD$(M$, 7); LPAD$(FIX$(INTEREST!, 2), 10); LPAD$(FIX$(LEFT!, 2), 10)
NEXT M
