/*
 * Plays blocks as mere spans of time on a clock that restarts at each reset. Successful opens,
 * queues and closes go into one log for the tests to read, while blocks held and samples played
 * are worked out from the clock on demand. The state is global, so a test resets it before it
 * starts a tone.
 */
#include "tests/windows/fake_wave_out.hpp"

#include <windows.h>

#include "console/wave_out.hpp"

FakeWaveOut fake_wave_out;

namespace {

// The fake keeps a clock of its own: the platform's clock_ms feeds the
// device, and a fake that read it would call itself.
std::int64_t reset_at = 0;

std::int64_t counter()
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// The blocks of the device that is open, as it plays them.
struct Sounding {
    double from_ms;
    double until_ms;
    int count;
};
bool open = false;
std::vector<Sounding> blocks;

constexpr double MS_PER_SAMPLE = 1000.0 / WAVE_SAMPLE_RATE;

}  // namespace

void reset_fake_wave_out(int opening_ms, int lag_ms, bool present)
{
    fake_wave_out = {{}, opening_ms, lag_ms, present};
    open = false;
    blocks.clear();
    reset_at = counter();
}

double fake_wave_out_ms()
{
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter() - reset_at) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

bool open_wave_out()
{
    // A device left open is closed first, which logs its close ahead of the new open.
    close_wave_out();
    Sleep(static_cast<DWORD>(fake_wave_out.opening_ms));
    open = fake_wave_out.present;
    if (open)
        fake_wave_out.calls.push_back({WaveOutStep::open, {}, fake_wave_out_ms(), 0});
    return open;
}

bool queue_wave_block(const std::uint8_t* samples, int count)
{
    if (!open || wave_blocks_held() == WAVE_BLOCKS_HELD)
        return false;
    const double now = fake_wave_out_ms();
    double from = now + fake_wave_out.lag_ms;
    // Blocks never overlap: with a lag of 40 ms, 10 ms blocks queued at 0 and 5 ms sound from 40
    // to 50 and, as 45 is taken, from 50 to 60.
    if (!blocks.empty() && blocks.back().until_ms > from)
        from = blocks.back().until_ms;
    blocks.push_back({from, from + count * MS_PER_SAMPLE, count});
    fake_wave_out.calls.push_back({WaveOutStep::queue, {samples, samples + count}, now, 0});
    return true;
}

int wave_blocks_held()
{
    if (!open)
        return 0;
    const double now = fake_wave_out_ms();
    int held = 0;
    // Only the end is tested, so a block still waiting out the lag counts as held.
    for (const Sounding& block : blocks)
        held += block.until_ms > now ? 1 : 0;
    return held;
}

void close_wave_out()
{
    if (!open)
        return;
    const double now = fake_wave_out_ms();
    int played = 0;
    for (const Sounding& block : blocks) {
        // A finished block counts whole, one cut midway for its elapsed part, one not yet begun
        // for nothing.
        if (now >= block.until_ms)
            played += block.count;
        else if (now > block.from_ms)
            played += static_cast<int>((now - block.from_ms) / MS_PER_SAMPLE);
    }
    fake_wave_out.calls.push_back({WaveOutStep::close, {}, now, played});
    open = false;
    blocks.clear();
}
