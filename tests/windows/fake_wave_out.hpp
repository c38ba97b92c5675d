#pragma once
// A wave output that keeps what it is asked to play instead of playing it,
// and counts samples played as a device does: from some time after the
// loop starts.
#include <cstdint>
#include <vector>

enum class WaveOutStep { ready, start, stop };

struct WaveOutCall {
    WaveOutStep step;
    std::vector<std::uint8_t> samples;  // what a ready was given
    std::int32_t at_ms;  // clock_ms as the call returned
    int played;  // for a stop: the samples played until then
};

struct FakeWaveOut {
    std::vector<WaveOutCall> calls;  // since the last reset, in order
    int opening_ms = 0;  // how long a ready takes
    int lag_ms = 0;  // how long after a start the first sample sounds
};

// The fake's state; reset_fake_wave_out starts it afresh, with a device that
// opens and plays in the times given.
extern FakeWaveOut fake_wave_out;

inline void reset_fake_wave_out(int opening_ms = 0, int lag_ms = 0) { fake_wave_out = {{}, opening_ms, lag_ms}; }
