' A USE line without quotes stops the build before compiling; comment lines count for the line number.
' expect build: fail
' expect: 在6行出现语法错误!
' expect stderr: use_errors.bas:6: error: USE needs a file name ending in .LIB or .BAS in double quotes [code 302]
PRINT 1
USE MATH.LIB
