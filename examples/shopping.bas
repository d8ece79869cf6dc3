' shopping.bas: a price list kept in DATA lines. READ takes the items in order, RESTORE starts again, and
' FORMAT.LIB prints the money with two decimals.
USE "FORMAT.LIB"
CONST ITEMS = 4
DATA "bread", 2.40, "milk", 0.95, "apples", 3.10, "coffee", 6.75

PRINT "Price list"
FOR I = 1 TO ITEMS
  READ NAME$, PRICE!
  PRINT LPAD$(NAME$, 8); LPAD$(FIX$(PRICE!, 2), 8)
NEXT

' The basket: how many of each item, in the order of the price list. RESTORE BASKET reads from its label on,
' RESTORE alone from the first DATA item again.
BASKET: DATA 2, 1, 0, 1
DIM COUNT(4)
RESTORE BASKET
FOR I = 0 TO ITEMS - 1 : READ COUNT(I) : NEXT
RESTORE
TOTAL! = 0
FOR I = 0 TO ITEMS - 1
  READ NAME$, PRICE!
  IF COUNT(I) > 0 THEN PRINT COUNT(I); " x "; NAME$ : TOTAL! = TOTAL! + COUNT(I) * PRICE!
NEXT
PRINT "Total: "; FIX$(TOTAL!, 2)

' expect: Price list
' expect:    bread    2.40
' expect:     milk    0.95
' expect:   apples    3.10
' expect:   coffee    6.75
' expect: 2 x bread
' expect: 1 x milk
' expect: 1 x coffee
' expect: Total: 12.50
