/* MPS2 AN385: the code runs from SSRAM1 at 0 (the firmware uses 256 KiB of it); data in the first 64 KiB of SSRAM2. */
MEMORY
{
    FLASH (rx)  : ORIGIN = 0x00000000, LENGTH = 256K
    RAM   (rwx) : ORIGIN = 0x20000000, LENGTH = 64K
}

INCLUDE sections.ld
