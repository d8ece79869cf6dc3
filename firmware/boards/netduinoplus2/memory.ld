/* STM32F405 (the QEMU board netduinoplus2): 1 MiB of flash at 0x08000000 (seen at 0 too), 128 KiB of SRAM. */
MEMORY
{
    FLASH (rx)  : ORIGIN = 0x08000000, LENGTH = 1024K
    RAM   (rwx) : ORIGIN = 0x20000000, LENGTH = 128K
}

INCLUDE sections.ld
