' words.bas: text processing. Reads lines until an empty line (or the end of the input), then reports the number
' of lines, words and letters, the longest word, and each line with its words in reverse order.
' Try it on a file:  gantry --console words.bin < some.txt
USE "STRING.LIB"

DECLARE FUNCTION BACKWARDS$(S$)

DIM LINES$(100)
COUNT = 0
WORDS = 0
LETTERS = 0
LONGEST$ = ""
PRINT "Type some lines; an empty line ends."
INPUT T$
T$ = CHOMP$(T$)
WHILE LEN(T$) > 0 AND COUNT < 100
  LINES$(COUNT) = T$
  COUNT = COUNT + 1
  ' Walk the line one character at a time; a word is a run of characters that are not blanks.
  WORD$ = ""
  I = 0
  WHILE I <= LEN(T$)
    C = CHARAT(T$, I)
    IF C = 32 OR C = -1 THEN
      IF LEN(WORD$) > 0 THEN GOSUB ENDWORD
    ELSE
      WORD$ = WORD$ + CHR$(C)
      LETTERS = LETTERS + 1
    END IF
    I = I + 1
  WEND
  INPUT T$
  T$ = CHOMP$(T$)
WEND

PRINT COUNT; " lines, "; WORDS; " words, "; LETTERS; " letters"
PRINT "Longest word: "; LONGEST$
I = 0
WHILE I < COUNT
  PRINT BACKWARDS$(LINES$(I))
  I = I + 1
WEND
END:

ENDWORD:
  WORDS = WORDS + 1
  IF LEN(WORD$) > LEN(LONGEST$) THEN LONGEST$ = WORD$
  WORD$ = ""
RETURN

' The words of a line in reverse order, separated by one blank. RESULT$, PIECE$, P and CH are first used here, so
' they are local to the function (a name the main program had used before would be shared with it).
FUNCTION BACKWARDS$(S$)
  RESULT$ = ""
  PIECE$ = ""
  P = 0
  WHILE P <= LEN(S$)
    CH = CHARAT(S$, P)
    IF CH = 32 OR CH = -1 THEN
      IF LEN(PIECE$) > 0 THEN
        IF LEN(RESULT$) > 0 THEN RESULT$ = " " + RESULT$
        RESULT$ = PIECE$ + RESULT$
        PIECE$ = ""
      END IF
    ELSE
      PIECE$ = PIECE$ + CHR$(CH)
    END IF
    P = P + 1
  WEND
  BACKWARDS$ = RESULT$
END FUNCTION

' stdin: the quick brown fox
' stdin: jumps over   the lazy dog
' stdin:
' expect: Type some lines; an empty line ends.
' expect: ???2 lines, 9 words, 35 letters
' expect: Longest word: quick
' expect: fox brown quick the
' expect: dog lazy the over jumps
