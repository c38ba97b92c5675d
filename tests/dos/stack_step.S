# The stack check's single-step handler (see stack_check.cpp): with the trap
# flag set, the processor calls it after every instruction of the program,
# and it notes the lowest stack pointer the program has had. An interrupt
# clears the flag for its handler, so the BIOS's and DOS's code, which may
# run on stacks of their own, is not stepped.
        .code16
        .text
        .globl stack_check_start, stack_check_stop, stack_check_lowest

# Points INT 1 at the handler, then sets the trap flag.
stack_check_start:
        pushw   %es
        xorw    %ax, %ax
        movw    %ax, %es
        movw    $single_step, %es:4
        movw    %cs, %es:6
        popw    %es
        pushfl
        orl     $0x100, (%esp)
        popfl
        retl

stack_check_stop:
        pushfl
        andl    $~0x100, (%esp)
        popfl
        retl

# The lowest stack pointer seen, in EAX.
stack_check_lowest:
        movzwl  %cs:lowest, %eax
        retl

single_step:
        pushw   %bp
        movw    %sp, %bp
        pushw   %ax
        # The stack pointer before the processor pushed the flags and the
        # return address (six bytes), and before BP.
        leaw    8(%bp), %ax
        cmpw    %ax, %cs:lowest
        jbe     1f
        movw    %ax, %cs:lowest
1:      popw    %ax
        popw    %bp
        iret

lowest:
        .word   0xFFFF

        .section .note.GNU-stack, "", @progbits
