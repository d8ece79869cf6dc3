' A run that ends with END: exits 0 and says nothing more.
' expect: done
PRINT "done"
END:
PRINT "not reached"
' run: both (the embedded machine holds to the same expectations)
