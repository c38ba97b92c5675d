// The DOS clock over a fake of the PC's timer and of the BIOS tick count
// that it drives, which start again at midnight as a PC's do.
#include <gtest/gtest.h>

#include <cstdint>

#include "console/clock_dos.hpp"
#include "console/pc.hpp"
#include "dos/bios.hpp"

namespace {

constexpr std::uint64_t CLOCKS_PER_TICK = 65536;
constexpr std::uint64_t TICKS_PER_DAY = 0x1800B0;
constexpr std::uint64_t CLOCKS_PER_DAY = TICKS_PER_DAY * CLOCKS_PER_TICK;
constexpr std::uint64_t CLOCKS_PER_SECOND = TIMER_CLOCK_HZ;
constexpr std::uint64_t CLOCKS_PER_HOUR = 3600 * CLOCKS_PER_SECOND;
// Each port access and each look at the BIOS count takes about 10 us, so
// the time moves on while the clock is read, as it does on a PC.
constexpr std::uint64_t CLOCKS_PER_ACCESS = 12;

// Timer clocks since some midnight; the BIOS count and channel 0 follow it.
std::uint64_t now = 0;
std::uint64_t latched = 0;
int latched_reads = 0;

std::uint64_t ms_between(std::uint64_t from, std::uint64_t to) { return (to - from) * 1000 / CLOCKS_PER_SECOND; }

}  // namespace

std::uint32_t dos::bios_ticks()
{
    now += CLOCKS_PER_ACCESS;
    return static_cast<std::uint32_t>(now / CLOCKS_PER_TICK % TICKS_PER_DAY);
}

void write_port(std::uint16_t port, std::uint8_t value)
{
    now += CLOCKS_PER_ACCESS;
    if (port == 0x43 && value == 0xC2) {
        latched = now;
        latched_reads = 0;
    }
}

// Channel 0 in mode 3: the count starts at 65536 as the tick begins and falls
// by two a clock to 0 twice a tick, the output high for the first half.
std::uint8_t read_port(std::uint16_t port)
{
    now += CLOCKS_PER_ACCESS;
    if (port != 0x40)
        return 0xFF;
    const std::uint64_t into_tick = latched % CLOCKS_PER_TICK;
    const bool high = into_tick < CLOCKS_PER_TICK / 2;
    const auto count = static_cast<std::uint16_t>(CLOCKS_PER_TICK - 2 * (into_tick % (CLOCKS_PER_TICK / 2)));
    switch (latched_reads++) {
    case 0:
        return high ? 0xB6 : 0x36;
    case 1:
        return static_cast<std::uint8_t>(count & 0xFF);
    default:
        return static_cast<std::uint8_t>(count >> 8);
    }
}

namespace {

// A clock started at `start`, as the start-up code notes the BIOS count.
DosClock clock_started_at(std::uint64_t start)
{
    now = start;
    return clock_from(dos::bios_ticks());
}

// The tone's wait: readings until one is at least 100 ms past the first.
// Returns the time it took, or -1 when the clock never got there. Both
// readings are whole milliseconds, so it may be 99 and a fraction.
double tone_wait_ms(DosClock& clock)
{
    const std::uint64_t began = now;
    const auto first = static_cast<std::uint32_t>(read_clock(clock));
    for (int reading = 0; reading < 1000000; ++reading) {
        if (static_cast<std::uint32_t>(read_clock(clock)) - first >= 100)
            return static_cast<double>(now - began) * 1000 / CLOCKS_PER_SECOND;
    }
    return -1;
}

}  // namespace

TEST(DosClock, ToneLastsItsTimeAroundMidnight)
{
    const struct {
        std::uint64_t start;
        std::uint64_t first_reading;  // after the start
        const char* catches;
    } cases[] = {
        {CLOCKS_PER_DAY - 10 * CLOCKS_PER_SECOND, 20 * CLOCKS_PER_SECOND,
            "a first reading after midnight taken as before the start: the tone never ends"},
        {CLOCKS_PER_DAY - 10 * CLOCKS_PER_SECOND, 5 * CLOCKS_PER_SECOND, "a run before midnight"},
        {CLOCKS_PER_DAY - CLOCKS_PER_HOUR, CLOCKS_PER_HOUR - CLOCKS_PER_SECOND / 20, "a tone across midnight"},
        {CLOCKS_PER_DAY / 2, CLOCKS_PER_DAY - CLOCKS_PER_HOUR, "a first reading almost a day after the start"},
        {0, 0, "a run started at midnight"},
    };
    for (const auto& c : cases) {
        DosClock clock = clock_started_at(c.start);
        // The clock counts from the start of the tick the start came in.
        const std::uint64_t counted_from = c.start / CLOCKS_PER_TICK * CLOCKS_PER_TICK;
        now += c.first_reading;
        const std::uint64_t reading_at = now;
        const std::int32_t first = read_clock(clock);
        EXPECT_NEAR(first, static_cast<double>(ms_between(counted_from, reading_at)), 1) << c.catches;
        EXPECT_NEAR(tone_wait_ms(clock), 100, 1) << c.catches;
    }
}

TEST(DosClock, RightAcrossManyMidnights)
{
    // Read every hour for 60 days: past 32 bits of milliseconds on the way.
    DosClock clock = clock_started_at(CLOCKS_PER_DAY - 10 * CLOCKS_PER_SECOND);
    const std::uint64_t counted_from = now / CLOCKS_PER_TICK * CLOCKS_PER_TICK;
    for (int hour = 1; hour <= 60 * 24; ++hour) {
        now += CLOCKS_PER_HOUR;
        const std::uint64_t reading_at = now;
        const auto reading = static_cast<std::uint32_t>(read_clock(clock));
        const auto expected = static_cast<std::uint32_t>(ms_between(counted_from, reading_at));
        ASSERT_LE(reading - expected, 1U) << "hour " << hour << ": a day lost or counted twice, or the clock held back";
    }
    EXPECT_NEAR(tone_wait_ms(clock), 100, 1) << "a clock stuck once its milliseconds pass 31 bits";
}

// Halfway through a tick the count is reloaded with 65536, which the
// timer's 16 bits latch as 0: that is the start of the second half, not
// its end, which would put the clock half a tick on.
TEST(DosClock, TakesALatchedZeroAsAFullCount)
{
    for (const std::uint64_t tick : {std::uint64_t{1}, std::uint64_t{1000}, TICKS_PER_DAY - 1}) {
        DosClock clock = clock_started_at(0);
        const std::uint64_t reload = tick * CLOCKS_PER_TICK + CLOCKS_PER_TICK / 2;
        // read_clock looks at the BIOS count, then latches the timer.
        now = reload - 2 * CLOCKS_PER_ACCESS;
        const std::int32_t reading = read_clock(clock);
        EXPECT_NEAR(reading, static_cast<double>(ms_between(0, reload)), 1) << "tick " << tick;
    }
}
