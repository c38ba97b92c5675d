#include "dos/bios.hpp"

// Written by the start-up code, before main; a C name so that it can.
extern "C" std::uint32_t dos_start_ticks;
std::uint32_t dos_start_ticks;

namespace dos {

namespace {

    constexpr std::uint16_t BIOS_DATA_SEGMENT = 0x40;
    constexpr std::uint8_t LAST_ROW = 24;
    constexpr std::uint8_t LAST_COLUMN = 79;

    // INT 10h with AX, BX, CX and DX as given. Some BIOSes change these and BP
    // too, though the services used here return nothing.
    void video_service(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t dx)
    {
        asm volatile("push %%ebp\n\tint $0x10\n\tpop %%ebp"
                     : "+a"(ax), "+b"(bx), "+c"(cx), "+d"(dx)
                     :
                     : "esi", "edi", "memory");
    }

}  // namespace

void bios_set_video_mode(std::uint8_t mode) { video_service(mode, 0, 0, 0); }

void bios_clear_text_screen(std::uint8_t attribute)
{
    // AH = 6 scrolls a window up; AL = 0 blanks it whole, with BH as the
    // attribute of the blanks. CX is its top-left corner, DX its bottom-right.
    video_service(
        0x0600, static_cast<std::uint16_t>(attribute << 8), 0, static_cast<std::uint16_t>(LAST_ROW << 8 | LAST_COLUMN));
}

void bios_set_cursor(std::uint8_t row, std::uint8_t column)
{
    // AH = 2, BH = the page, DH and DL the row and column.
    video_service(0x0200, 0, 0, static_cast<std::uint16_t>(row << 8 | column));
}

std::uint32_t bios_ticks()
{
    std::uint32_t ticks = 0;
    // One 32-bit load, so that the timer interrupt cannot change the count
    // between its halves.
    asm volatile("movw %w1, %%fs\n\tmovl %%fs:0x6C, %0" : "=r"(ticks) : "r"(BIOS_DATA_SEGMENT));
    return ticks;
}

std::uint32_t bios_ticks_at_start() { return dos_start_ticks; }

}  // namespace dos
