' A string service handed a reference that names no string (inline VAsm clears the variable's handle).
' expect stderr: [Vm Error]: 105 at RP=2dh
' expect stderr: string_reference.bas:7: run-time error 105: bad string reference in a string copy
' expect exit: 1
VASM("LD int r0,0")
VASM("LD int [VSTR_S],r0")
PRINT S$
