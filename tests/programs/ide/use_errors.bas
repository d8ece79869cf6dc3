' A USE line without quotes stops the build before compiling; comment lines count for the line number.
' expect build: fail
' expect: 在5行出现语法错误!
PRINT 1
USE MATH.LIB
' expect stderr: use_errors.bas:5: error: USE needs a file name ending in .LIB or .BAS in double quotes [code 302]
