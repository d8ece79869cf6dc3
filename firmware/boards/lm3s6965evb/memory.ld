/* Memory of the LM3S6965 (the QEMU board lm3s6965evb): 256 KiB of flash, 64 KiB of SRAM. */
MEMORY
{
    FLASH (rx)  : ORIGIN = 0x00000000, LENGTH = 256K
    RAM   (rwx) : ORIGIN = 0x20000000, LENGTH = 64K
}

INCLUDE sections.ld
