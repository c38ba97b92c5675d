#pragma once
// The sound output of the Windows platform file: one loop of samples at a
// time. Kept apart from the console so that a test can hear what would be
// played.
#include <cstdint>

// Samples per second; each sample is one unsigned byte, 128 for silence.
inline constexpr int WAVE_SAMPLE_RATE = 11025;

// Plays the `count` samples at `samples` over and over from now until
// stop_wave_loop, in place of any loop that plays already. The samples must
// stay as they are meanwhile. Where no output device can be had, nothing
// sounds and the run goes on.
void play_wave_loop(std::uint8_t* samples, int count);

// Stops the loop, if one plays, and gives the device back.
void stop_wave_loop();
