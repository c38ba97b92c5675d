#include "tests/windows/fake_wave_out.hpp"

#include <windows.h>

#include "console/pc.hpp"
#include "console/wave_out.hpp"

FakeWaveOut fake_wave_out;

namespace {

bool playing = false;
std::int32_t started_ms = 0;

}  // namespace

void ready_wave_loop(std::uint8_t* samples, int count)
{
    playing = false;
    Sleep(static_cast<DWORD>(fake_wave_out.opening_ms));
    fake_wave_out.calls.push_back({WaveOutStep::ready, {samples, samples + count}, clock_ms(), 0});
}

void start_wave_loop()
{
    playing = true;
    started_ms = clock_ms();
    fake_wave_out.calls.push_back({WaveOutStep::start, {}, started_ms, 0});
}

int wave_loop_played()
{
    if (!playing)
        return -1;
    const std::int32_t sounding_ms = clock_ms() - started_ms - fake_wave_out.lag_ms;
    return sounding_ms <= 0 ? 0 : static_cast<int>(std::int64_t{sounding_ms} * WAVE_SAMPLE_RATE / 1000);
}

void stop_wave_loop()
{
    const int played = playing ? wave_loop_played() : 0;
    playing = false;
    fake_wave_out.calls.push_back({WaveOutStep::stop, {}, clock_ms(), played});
}
