' The embedded machine keeps at most 63 bytes of a text. The output stays what the machine defines; the run says
' once, on stderr, where a text was first cut.
' run: embedded
' expect: 012345678901234567890123456789012345678901234567890123456789012
' expect:
' expect:
' expect: ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABC
' expect:
' expect:
' expect: 本次运行耗时N ms
' expect stderr: differences.bas:12: warning: text cut to 63 bytes on the embedded machine
A$ = "0123456789012345678901234567890123456789012345678901234567890123456789"
PRINT A$
B$ = "ABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJABCDEFGHIJ"
PRINT B$
