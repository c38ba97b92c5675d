# MODE40.COM: puts the screen in 40-column colour text (INT 10h, AH = 0,
# mode 1), so that a program run after it must choose its own mode.
        .code16
        .text
        .globl _start
_start:
        movw    $0x0001, %ax
        int     $0x10
        movw    $0x4C00, %ax
        int     $0x21

        .section .note.GNU-stack, "", @progbits
