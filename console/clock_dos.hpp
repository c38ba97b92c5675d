#pragma once
// The DOS millisecond clock: the BIOS tick count since the program started,
// refined by the timer's channel 0. Apart from the rest of the platform file,
// so that the host's tests can run it over a fake BIOS clock.
#include <cstdint>

struct DosClock {
    std::uint32_t start_ticks;  // the BIOS count when the program started
    std::uint32_t last_ticks;  // the count at the last reading
    std::uint32_t days_passed;  // midnights seen since the start
    std::uint32_t last_ms;  // the last reading
};

// A clock that counts from the BIOS count `start_ticks`.
DosClock clock_from(std::uint32_t start_ticks);

// Milliseconds from the start of `clock` to now, as clock_ms gives them.
// Right whenever its first reading comes, up to a day after the start, and
// across any number of midnights as long as it is read at least once a day.
// It never goes back, and wraps past 32 bits (after about 49 days).
std::int32_t read_clock(DosClock& clock);
