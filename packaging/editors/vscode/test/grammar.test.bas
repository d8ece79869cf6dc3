' SYNTAX TEST "source.kestrel-basic" "every token class of the grammar"
USE "STRING.LIB"
' <--- keyword.control.import.kestrel-basic
'   ^^^^^^^^^^^^ string.quoted.double.kestrel-basic
' a comment with PRINT in it
' <~~~~~~~~~~~~~~~~~~~~~~~~~~~ comment.line.apostrophe.kestrel-basic
REM a remark: FOR I
' <~~~~~~~~~~~~~~~~~ comment.line.rem.kestrel-basic
X = 1 : REM after a colon
'       ^^^^^^^^^^^^^^^^^ comment.line.rem.kestrel-basic
'     ^ punctuation.separator.statement.kestrel-basic
REM$ = "not a remark"
' <--- variable.other.kestrel-basic
'  ^ storage.modifier.type-mark.kestrel-basic
'      ^^^^^^^^^^^^^^ string.quoted.double.kestrel-basic
PRINT "Hi: 'there" ' a comment
' <----- keyword.other.statement.kestrel-basic
'     ^^^^^^^^^^^^ string.quoted.double.kestrel-basic
'                  ^^^^^^^^^^^ comment.line.apostrophe.kestrel-basic
N% = 42 + &HFF - 2.5E3 * 3.25
' <- variable.other.kestrel-basic
'^ storage.modifier.type-mark.kestrel-basic
'  ^ keyword.operator.kestrel-basic
'    ^^ constant.numeric.integer.kestrel-basic
'         ^^^^ constant.numeric.hex.kestrel-basic
'                ^^^^^ constant.numeric.float.kestrel-basic
'                        ^^^^ constant.numeric.float.kestrel-basic
IF A! <> B$ AND NOT C THEN
' <-- keyword.control.kestrel-basic
'  ^ variable.other.kestrel-basic
'   ^ storage.modifier.type-mark.kestrel-basic
'     ^^ keyword.operator.comparison.kestrel-basic
'           ^^^ keyword.operator.word.kestrel-basic
'               ^^^ keyword.operator.word.kestrel-basic
'                     ^^^^ keyword.control.kestrel-basic
  VASM("LD int r0,rb")
' ^^^^ keyword.other.vasm.kestrel-basic
'      ^ punctuation.definition.string.begin.kestrel-basic
'       ^^^^^^^^^^^^ meta.embedded.inline.vasm
'                   ^ punctuation.definition.string.end.kestrel-basic
END IF
' <--- keyword.control.kestrel-basic
'   ^^ keyword.control.kestrel-basic
FUNCTION AREA!(W!, H!)
' <-------- storage.type.procedure.kestrel-basic
'        ^^^^ entity.name.function.kestrel-basic
'            ^ storage.modifier.type-mark.kestrel-basic
'                ^ punctuation.separator.kestrel-basic
END FUNCTION
'   ^^^^^^^^ storage.type.kestrel-basic
DIM SHARED T$(10)
' <--- storage.type.kestrel-basic
'   ^^^^^^ storage.type.kestrel-basic
'             ^^ constant.numeric.integer.kestrel-basic
AGAIN:
' <----- entity.name.label.kestrel-basic
'    ^ punctuation.separator.label.kestrel-basic
FOR I = 1 TO 10 STEP 2 : NEXT
' <--- keyword.control.kestrel-basic
'         ^^ keyword.control.kestrel-basic
'               ^^^^ keyword.control.kestrel-basic
'                        ^^^^ keyword.control.kestrel-basic
GOTO AGAIN
' <---- keyword.control.jump.kestrel-basic
'    ^^^^^ entity.name.label.kestrel-basic
SELECT CASE K
' <------ keyword.control.kestrel-basic
'      ^^^^ keyword.control.kestrel-basic
DO WHILE N < 3 : LOOP UNTIL N >= 9
'          ^ keyword.operator.comparison.kestrel-basic
'                ^^^^ keyword.control.kestrel-basic
'                     ^^^^^ keyword.control.kestrel-basic
