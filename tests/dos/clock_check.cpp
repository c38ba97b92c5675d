// CLOCK.COM: reads the platform's millisecond clock for a second, as the
// tone's wait does, and ends with status 1 when it went wrong: a step far
// finer than the BIOS tick is what lets a 100 ms tone last 100 ms, and a
// second of the clock must be a second of the BIOS's ticks.
#include <cstdio>
#include <cstdlib>

#include "console/pc.hpp"
#include "dos/bios.hpp"

namespace {

constexpr std::int32_t LARGEST_STEP_MS = 10;
constexpr std::uint32_t TICKS_IN_A_SECOND = 18;  // 18.2 a second

}  // namespace

int main()
{
    const std::uint32_t first_ticks = dos::bios_ticks();
    const std::int32_t first = clock_ms();
    std::int32_t last = first;
    std::int32_t largest_step = 0;
    bool went_back = false;
    while (last - first < 1000) {
        const std::int32_t now = clock_ms();
        went_back = went_back || now < last;
        if (now - last > largest_step)
            largest_step = now - last;
        last = now;
    }
    const std::uint32_t ticks = dos::bios_ticks() - first_ticks;
    std::printf("a second of the clock took %d ticks, in steps of at most %d ms\n", static_cast<int>(ticks),
        static_cast<int>(largest_step));
    const bool right = !went_back && largest_step <= LARGEST_STEP_MS && ticks + 1 >= TICKS_IN_A_SECOND
        && ticks <= TICKS_IN_A_SECOND + 1;
    std::exit(right ? 0 : 1);
}
