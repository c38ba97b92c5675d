/* ZEPHRIN.COM: code from CS:0100, then read-only data, data, zeroed storage,
   the stack and a table made at start-up in a segment of their own that
   starts at the first paragraph after the code (see start.S). */
OUTPUT_FORMAT(elf32-i386)
OUTPUT_ARCH(i386)
ENTRY(_start)

/* The stack takes what the segment has left between the zeroed storage
   and the table. The DOS tests measure in DOSBox how deep it goes on the
   deepest inputs known (tests/dos/stack_check.cpp): about 3.1 KB, in a
   numeric comparison on fast_float's big-integer path. They fail unless
   this leaves the headroom above that, for the interrupt handlers, which
   run on the program's stack. */
MIN_STACK_SIZE = 4096;
STACK_HEADROOM = 512;

SECTIONS
{
    .text 0x100 : AT(0x100) {
        KEEP(*(.startup))
        *(.text .text.*)
        /* Texts read through CS only (console/code_text.hpp). */
        *(.code_texts)
    }
    ASSERT(. <= 0x10000, "the code does not fit in its 64 KB segment")

    __data_load = ALIGN(LOADADDR(.text) + SIZEOF(.text), 16);
    __data_paragraph = __data_load / 16;

    /* fast_float's table of powers of five, 10 KB, is made at start-up
       (dos/powers_of_five.hpp) in storage that the image does not hold: the
       top of the data segment, with the stack beneath it. Its rule must come
       before the data's, which would take it otherwise, and an address may
       not depend on the size of a section placed later, so its own size,
       fixed by the header's range of powers, places it. A link without the
       conversion keeps the room all the same, since start.S fills it in
       whatever the program. */
    POWERS_OF_FIVE_SIZE = (342 + 1 + 308) * 16;
    .powers_of_five ((0x10000 - POWERS_OF_FIVE_SIZE) & ~31) (NOLOAD) : {
        dos_powers_of_five = .;
        *(.rodata._ZN10fast_float15powers_templateIvE17power_of_five_128E)
        . = POWERS_OF_FIVE_SIZE;
    }

    .data 0 : AT(__data_load) {
        *(.rodata .rodata.*)
        *(.data .data.*)
    }
    ASSERT(__data_load + SIZEOF(.data) <= 0x10000, "the image is too large for DOS to load as a .COM")
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        __bss_end = .;
    }
    __stack_top = ADDR(.powers_of_five);
    __data_paragraphs = 0x1000;
    /* What the README tells a user to have free: 128 KB from the program
       segment prefix to the end of the data segment. */
    ASSERT(__data_paragraph + __data_paragraphs <= 0x2000, "the program needs more than 128 KB of memory")
    ASSERT(__bss_end + MIN_STACK_SIZE <= __stack_top, "the data and stack do not fit in their 64 KB segment")

    /* Nothing runs before main but start.S: a constructor here would be
       left out silently, so it fails the link instead. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "a global needs a dynamic initialiser, which nothing would run")
    .fini_array : { *(.fini_array .fini_array.* .dtors .dtors.*) }
    ASSERT(SIZEOF(.fini_array) == 0, "a global needs a destructor, which nothing would run")

    /* Code built without -fpic needs no offset tables; ld makes them
       anyway, and they must stay empty. */
    .got : { *(.got .got.plt .igot.plt .iplt) }
    ASSERT(SIZEOF(.got) == 0, "the code needs a global offset table, which nothing would fill")

    /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.rel.*) }
}
