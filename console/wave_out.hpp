#pragma once
// The sound output of the Windows platform file: one loop of samples at a
// time. Kept apart from the console so that a test can hear what would be
// played.
#include <cstdint>

// Samples per second; each sample is one unsigned byte, 128 for silence.
inline constexpr int WAVE_SAMPLE_RATE = 11025;

// Opens the device and gives it the `count` samples at `samples` to play
// over and over once start_wave_loop is called, in place of any loop that is
// ready or plays already. The samples must stay as they are until
// stop_wave_loop. Where no output device can be had, nothing sounds and the
// run goes on.
void ready_wave_loop(std::uint8_t* samples, int count);

// Starts the loop made ready; nothing when there is none.
void start_wave_loop();

// The samples the device has played since start_wave_loop, as it counts
// them; -1 when no loop plays.
int wave_loop_played();

// Stops the loop, if one is ready or plays, and gives the device back.
void stop_wave_loop();
