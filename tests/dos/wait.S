# WAIT.COM: waits one second (INT 15h, AH = 86h: CX:DX microseconds), so
# that the sound output runs steadily around the program under test.
        .code16
        .text
        .globl _start
_start:
        movb    $0x86, %ah
        movw    $0x000F, %cx
        movw    $0x4240, %dx
        int     $0x15
        movw    $0x4C00, %ax
        int     $0x21

        .section .note.GNU-stack, "", @progbits
