#pragma once
// A wave output that keeps what it is given instead of playing it, and
// plays it in its head as a device would: each block from some time after
// it was queued, or once the one before has ended, and hands it back when
// it has been played.
#include <cstdint>
#include <vector>

enum class WaveOutStep { open, queue, close };

struct WaveOutCall {
    WaveOutStep step;
    std::vector<std::uint8_t> samples;  // what a queue was given
    double at_ms;  // the fake's clock as the call returned
    int played;  // for a close: the samples played until then
};

struct FakeWaveOut {
    std::vector<WaveOutCall> calls;  // since the last reset, in order
    int opening_ms = 0;  // how long an open takes
    int lag_ms = 0;  // how long after it is queued a block can start to sound
    bool present = true;  // whether an open finds a device
};

// The fake's state; reset_fake_wave_out starts it afresh, with a device that
// opens and plays in the times given.
extern FakeWaveOut fake_wave_out;

void reset_fake_wave_out(int opening_ms = 0, int lag_ms = 0, bool present = true);

// The fake's clock, in milliseconds since the last reset.
double fake_wave_out_ms();
