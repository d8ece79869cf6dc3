' Other BASICs jump to line numbers; this one jumps to labels, and the finding says so.
' expect build: fail
' expect stderr: GOTO/CALL command error
' expect stderr: ERROR FIND IN LINE 6 CODE=3
' expect stderr: habit_line_number.bas:6:1: error: GOTO is not part of this BASIC: jump to a label: write NAME: on the line and GOTO NAME (there are no line numbers) [code 146]
GOTO 10
