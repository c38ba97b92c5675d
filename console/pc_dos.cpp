// The PC under DOS, as the program was made for: the video BIOS, the real
// timer and speaker ports, and the BIOS tick count refined by the timer.
// The messages go through DOS's standard output, so that a redirection such
// as ZEPHRIN > FILE catches them; the screen set-up goes to the BIOS, which
// leaves a redirected output untouched.
#include "console/pc.hpp"

#include "dos/bios.hpp"

namespace {

// The attribute byte that the clear and all later text carry: background in
// bits 4 to 6, text colour in bits 0 to 3, blinking (bit 7) off.
std::uint8_t attribute = 0x07;

constexpr std::uint16_t TIMER_CHANNEL_0 = 0x40;
// Read-back: latch the status and the count of channel 0.
constexpr std::uint8_t READ_BACK_CHANNEL_0 = 0xC2;
constexpr std::uint8_t OUTPUT_HIGH = 0x80;
constexpr std::uint32_t CLOCKS_PER_TICK = 65536;
// The BIOS starts its count again at midnight.
constexpr std::uint32_t TICKS_PER_DAY = 0x1800B0;

std::uint32_t last_ticks;
std::uint32_t days_passed;
std::int32_t last_ms;

// How far channel 0 is into the current tick, in timer clocks. The BIOS
// runs it in mode 3, where the count falls by two twice a tick, the output
// high for the first half and low for the second.
std::uint32_t clocks_into_tick()
{
    write_port(TIMER_CONTROL, READ_BACK_CHANNEL_0);
    const std::uint8_t status = read_port(TIMER_CHANNEL_0);
    const std::uint8_t low = read_port(TIMER_CHANNEL_0);
    const std::uint8_t high = read_port(TIMER_CHANNEL_0);
    std::uint32_t count = static_cast<std::uint32_t>(high << 8 | low);
    if (count == 0)
        count = CLOCKS_PER_TICK;
    const std::uint32_t into_half = (CLOCKS_PER_TICK - count) / 2;
    return (status & OUTPUT_HIGH) != 0 ? into_half : CLOCKS_PER_TICK / 2 + into_half;
}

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
    // The count and the position within the tick must belong together: if
    // the tick changed while the timer was read, read both again.
    std::uint32_t ticks = 0;
    std::uint32_t clocks = 0;
    do {
        ticks = dos::bios_ticks();
        clocks = clocks_into_tick();
    } while (dos::bios_ticks() != ticks);
    if (ticks < last_ticks)
        ++days_passed;
    last_ticks = ticks;

    const std::uint64_t since_start
        = (static_cast<std::uint64_t>(days_passed) * TICKS_PER_DAY + ticks - dos::bios_ticks_at_start())
            * CLOCKS_PER_TICK
        + clocks;
    const auto ms = static_cast<std::int32_t>(since_start * 1000 / TIMER_CLOCK_HZ);
    // A count latched just after it wrapped, before the BIOS has counted the
    // new tick, reads as almost a tick too early; the clock never goes back.
    if (ms > last_ms)
        last_ms = ms;
    return last_ms;
}

bool is_directory(std::FILE*)
{
    // DOS refuses to open a directory as a file, so whatever opened is one.
    return false;
}
