#include "console/clock_dos.hpp"

#include "console/pc.hpp"
#include "dos/bios.hpp"

namespace {

constexpr std::uint16_t TIMER_CHANNEL_0 = 0x40;
// Read-back: latch the status and the count of channel 0.
constexpr std::uint8_t READ_BACK_CHANNEL_0 = 0xC2;
constexpr std::uint8_t OUTPUT_HIGH = 0x80;
constexpr std::uint32_t CLOCKS_PER_TICK = 65536;
// The BIOS starts its count again at midnight.
constexpr std::uint32_t TICKS_PER_DAY = 0x1800B0;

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

// The count at the start stands for the last reading: a first reading that
// comes after midnight then sees the count fall, as every later one does.
DosClock clock_from(std::uint32_t start_ticks) { return DosClock{start_ticks, start_ticks, 0, 0}; }

std::int32_t read_clock(DosClock& clock)
{
    // The count and the position within the tick must belong together: if
    // the tick changed while the timer was read, read both again.
    std::uint32_t ticks = 0;
    std::uint32_t clocks = 0;
    do {
        ticks = dos::bios_ticks();
        clocks = clocks_into_tick();
    } while (dos::bios_ticks() != ticks);
    if (ticks < clock.last_ticks)
        ++clock.days_passed;
    clock.last_ticks = ticks;

    const std::uint64_t since_start
        = (static_cast<std::uint64_t>(clock.days_passed) * TICKS_PER_DAY + ticks - clock.start_ticks) * CLOCKS_PER_TICK
        + clocks;
    const auto ms = static_cast<std::uint32_t>(since_start * 1000 / TIMER_CLOCK_HZ);
    // A count latched just after it wrapped, before the BIOS has counted the
    // new tick, reads as almost a tick too early; the clock never goes back.
    // Compared as a difference, so that the clock goes on past 32 bits.
    if (static_cast<std::int32_t>(ms - clock.last_ms) > 0)
        clock.last_ms = ms;
    return static_cast<std::int32_t>(clock.last_ms);
}
