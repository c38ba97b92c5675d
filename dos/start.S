# Start-up of ZEPHRIN.COM. DOS loads a .COM image whole at offset 100h of
# one segment and jumps there with CS = DS = ES = SS. The program's data,
# zeroed storage and stack do not fit in that segment beside its code, so
# the data gets a segment of its own, at the first paragraph after the code,
# where the image already holds it: nothing needs copying.
        .code16
        .section .startup, "ax"
        .globl _start
_start:
        cld
        movw    %cs, %ax
        addw    $__data_paragraph, %ax
        movw    %ax, %dx
        # The word at offset 2 of the program segment prefix is the first
        # segment past the memory DOS gave the program.
        movw    %dx, %bx
        addw    $__data_paragraphs, %bx
        jc      no_memory
        cmpw    %cs:2, %bx
        ja      no_memory

        movw    %dx, %es
        movw    $__bss_start, %di
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorw    %ax, %ax
        rep stosb

        # Interrupts off while SS and SP disagree. The compiler's code
        # addresses the stack through ESP, so its high half must be 0.
        cli
        movw    %dx, %ss
        movl    $__stack_top, %esp
        sti
        movw    %dx, %ds

        movw    $0x40, %ax
        movw    %ax, %fs
        movl    %fs:0x6C, %eax
        movl    %eax, dos_start_ticks

        # The x87 starts out rounding to 64 bits, so that a product rounded
        # there and again when stored as a double could differ from the one
        # correct rounding. Rounding to 53 bits makes every value the same
        # as on a machine with SSE2.
        fninit
        fldcw   precision_53_bits

        # fast_float's table, which the image leaves out (dos/com.ld).
        pushl   $dos_powers_of_five
        calll   dos_make_powers_of_five
        addl    $4, %esp
        calll   dos_open_standard_output
        # main(argc, argv), from the command tail in the program segment
        # prefix.
        subl    $4, %esp
        pushl   %esp
        calll   dos_read_command_line
        addl    $4, %esp
        pushl   %eax
        calll   main
        pushl   %eax
        calll   exit

no_memory:
        movw    $not_enough_memory, %dx
        movb    $0x09, %ah
        int     $0x21
        movw    $0x4C01, %ax
        int     $0x21

not_enough_memory:
        .ascii  "Not enough memory\r\n$"

        .section .rodata
        .balign 2
precision_53_bits:
        # All exceptions masked, precision control 10 (double), round to
        # nearest.
        .word   0x027F

        .section .note.GNU-stack, "", @progbits
