# SCRDUMP.COM: copies what a screen check needs to SCREEN.BIN: the 80 by 25
# text cells at B800:0000 (character, attribute), the video mode (0040:0049)
# and the cursor of page 0 (0040:0050: column, row).
        .code16
        .text
        .globl _start
_start:
        movw    $0x3C00, %ax
        xorw    %cx, %cx
        movw    $file_name, %dx
        int     $0x21
        jc      failed
        movw    %ax, %bx

        pushw   %ds
        movw    $0xB800, %ax
        movw    %ax, %ds
        xorw    %dx, %dx
        movw    $4000, %cx
        movb    $0x40, %ah
        int     $0x21
        movw    $0x40, %ax
        movw    %ax, %ds
        movw    $0x49, %dx
        movw    $1, %cx
        movb    $0x40, %ah
        int     $0x21
        movw    $0x50, %dx
        movw    $2, %cx
        movb    $0x40, %ah
        int     $0x21
        popw    %ds

        movb    $0x3E, %ah
        int     $0x21
        movw    $0x4C00, %ax
        int     $0x21
failed:
        movw    $0x4C01, %ax
        int     $0x21

file_name:
        .asciz  "SCREEN.BIN"

        .section .note.GNU-stack, "", @progbits
