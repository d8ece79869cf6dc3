' USE file names hold at most 19 characters; a longer one is refused with its own message.
' expect build: fail
' expect: 在5行,USE文件名超过19个字符!
' expect stderr: use_name_too_long.bas:5: error: library file name AVERYLONGLIBRARYNAME.LIB is too long [code 304]
USE "AVERYLONGLIBRARYNAME.LIB"
