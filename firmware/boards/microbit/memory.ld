/* nRF51822 (the QEMU board microbit): 256 KiB of flash in 1 KiB pages, 16 KiB of SRAM. The top
   32 KiB of flash hold the two image slots (FlashImageStore.cpp), which the firmware never reaches. */
MEMORY
{
    FLASH (rx)  : ORIGIN = 0x00000000, LENGTH = 224K
    SLOTS (r)   : ORIGIN = 0x00038000, LENGTH = 32K
    RAM   (rwx) : ORIGIN = 0x20000000, LENGTH = 16K
}

kestrel_slots_start = ORIGIN(SLOTS);
kestrel_slot_bytes = LENGTH(SLOTS) / 2;

INCLUDE sections.ld

/* What the static RAM leaves is the stack's: the machine's step, the services and the link's frames. */
ASSERT(__stack_top - __bss_end >= 2048, "the micro:bit's 16 KiB of RAM leave less than 2 KiB of stack")
