# TIMER.COM: runs the program named on its command line, with an empty
# command line of its own, and prints how long it ran by the BIOS tick count
# (0040:006C, 1193182 / 65536 ticks a second) read just before and just
# after: "229 ticks = 12.58 s". Under an emulator whose cycles are fixed, the
# ticks follow the emulated machine, not the host. The exit status is the
# program's, or 255 when it could not be run.
#
#   TIMER ZEPHRIN.COM
        .code16
        .text
        .globl _start
_start:
        movw    $stack_top, %sp
        # A .COM program owns all free memory: keep only this image and its
        # stack, so that DOS has room to load the other program.
        movw    $0x4A00, %ax
        movw    $(image_end - _start + 0x100 + 15) / 16, %bx
        int     $0x21
        jc      failed

        # The name is the first word of the command tail (PSP:80h holds its
        # length, 81h its text, ended by CR).
        movw    $0x81, %si
skip_blanks:
        cmpb    $' ', (%si)
        jne     name_found
        incw    %si
        jmp     skip_blanks
name_found:
        movw    %si, %dx
find_end:
        movb    (%si), %al
        cmpb    $' ', %al
        je      name_end
        cmpb    $'\r', %al
        je      name_end
        incw    %si
        jmp     find_end
name_end:
        movb    $0, (%si)
        cmpw    %dx, %si
        je      failed

        movw    %cs, %ax
        movw    %ax, tail_segment
        movw    %ax, fcb1_segment
        movw    %ax, fcb2_segment
        call    read_ticks
        movl    %eax, start_ticks

        # DOS 2 kept only CS:IP across EXEC: the stack is restored by hand.
        movw    %sp, saved_sp
        movw    $parameters, %bx
        movw    $0x4B00, %ax
        int     $0x21
        cli
        movw    %cs, %cx
        movw    %cx, %ss
        movw    %cs:saved_sp, %sp
        sti
        movw    %cx, %ds
        movw    %cx, %es
        jc      failed

        call    read_ticks
        subl    start_ticks, %eax
        jnc     elapsed
        # The count starts again from 0 at midnight, after 1800B0h ticks.
        addl    $0x1800B0, %eax
elapsed:
        movl    %eax, %ebx
        call    print_number
        movw    $ticks_text, %dx
        movb    $0x09, %ah
        int     $0x21
        # Hundredths of a second: ticks * 65536 * 100 / 1193182, rounded.
        movl    %ebx, %eax
        movl    $6553600, %ecx
        mull    %ecx
        addl    $596591, %eax
        adcl    $0, %edx
        movl    $1193182, %ecx
        divl    %ecx
        xorl    %edx, %edx
        movl    $100, %ecx
        divl    %ecx
        pushl   %edx
        call    print_number
        movb    $0x02, %ah
        movb    $'.', %dl
        int     $0x21
        popl    %eax
        movb    $10, %cl
        divb    %cl
        movw    %ax, %bx
        movb    $0x02, %ah
        movb    %bl, %dl
        addb    $'0', %dl
        int     $0x21
        movb    $0x02, %ah
        movb    %bh, %dl
        addb    $'0', %dl
        int     $0x21
        movw    $seconds_text, %dx
        movb    $0x09, %ah
        int     $0x21

        movb    $0x4D, %ah
        int     $0x21
        movb    $0x4C, %ah
        int     $0x21
failed:
        movw    $0x4CFF, %ax
        int     $0x21

# EAX: the tick count.
read_ticks:
        pushw   %ds
        movw    $0x40, %ax
        movw    %ax, %ds
        movl    0x6C, %eax
        popw    %ds
        ret

# Prints EAX in decimal.
print_number:
        movl    $10, %ecx
        xorw    %si, %si
next_digit:
        xorl    %edx, %edx
        divl    %ecx
        pushw   %dx
        incw    %si
        testl   %eax, %eax
        jnz     next_digit
print_digit:
        popw    %dx
        addb    $'0', %dl
        movb    $0x02, %ah
        int     $0x21
        decw    %si
        jnz     print_digit
        ret

ticks_text:
        .ascii  " ticks = $"
seconds_text:
        .ascii  " s\r\n$"
empty_tail:
        .byte   0, '\r'
        .balign 2
parameters:
        .word   0                       # the environment: a copy of this one
        .word   empty_tail
tail_segment:
        .word   0
        .word   0x5C                    # the two FCBs of this PSP
fcb1_segment:
        .word   0
        .word   0x6C
fcb2_segment:
        .word   0
saved_sp:
        .word   0
        .balign 4
start_ticks:
        .long   0
        .balign 16
        .space  512
stack_top:
image_end:

        .section .note.GNU-stack, "", @progbits
