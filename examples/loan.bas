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

' stdin: 1000
' expect: Amount to borrow? Each month: 172.55
' expect: month    interest      left
' expect: 1           10.00    837.45
' expect: 2            8.37    673.28
' expect: 3            6.73    507.46
' expect: 4            5.07    339.99
' expect: 5            3.40    170.84
' expect: 6            1.71      0.00
