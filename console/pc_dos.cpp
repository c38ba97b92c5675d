// The PC under DOS, as the program was made for: the video BIOS, the real
// timer and speaker ports, and the BIOS tick count refined by the timer.
// The messages go through DOS's standard output, so that a redirection such
// as ZEPHRIN > FILE catches them; the screen set-up goes to the BIOS, which
// leaves a redirected output untouched.
#include "console/pc.hpp"

#include "console/clock_dos.hpp"
#include "dos/bios.hpp"

namespace {

// The attribute byte that the clear and all later text carry: background in
// bits 4 to 6, text colour in bits 0 to 3, blinking (bit 7) off.
std::uint8_t attribute = 0x07;

}  // namespace

void select_video_mode(int mode) { dos::bios_set_video_mode(static_cast<std::uint8_t>(mode)); }

void set_background_colour(int colour)
{
    attribute = static_cast<std::uint8_t>((attribute & 0x0F) | (colour & 0x07) << 4);
}

void set_text_colour(int colour) { attribute = static_cast<std::uint8_t>((attribute & 0xF0) | (colour & 0x0F)); }

void clear_screen()
{
    // DOS writes text through the BIOS teletype service, which keeps the
    // attribute a cell already has; so the clear gives every cell the one
    // the later text is to carry.
    dos::bios_clear_text_screen(attribute);
    dos::bios_set_cursor(0, 0);
}

std::uint8_t read_port(std::uint16_t port)
{
    std::uint8_t value = 0;
    asm volatile("inb %w1, %b0" : "=a"(value) : "Nd"(port));
    return value;
}

void write_port(std::uint16_t port, std::uint8_t value) { asm volatile("outb %b0, %w1" : : "a"(value), "Nd"(port)); }

std::int32_t clock_ms()
{
    // The start-up code notes the tick count before main, and the first
    // reading comes later.
    static DosClock clock = clock_from(dos::bios_ticks_at_start());
    return read_clock(clock);
}
