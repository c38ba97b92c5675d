#pragma once
// The sound output of the Windows platform file: blocks of samples played
// one after another. Kept apart from the console so that a test can hear
// what would be played.
#include <cstdint>

// Samples per second; each sample is one unsigned byte, 128 for silence.
inline constexpr int WAVE_SAMPLE_RATE = 11025;

// The most blocks the device holds at once, queued and not yet played.
inline constexpr int WAVE_BLOCKS_HELD = 64;

// Opens the device, in place of any that is open, with nothing to play yet.
// False where no output device can be had: nothing sounds and the run goes
// on.
bool open_wave_out();

// Hands the device `count` samples at `samples` to play after those it
// holds. The samples must stay as they are until the device has played them
// or is closed. False when no device is open or it holds WAVE_BLOCKS_HELD
// blocks already; nothing is queued then.
bool queue_wave_block(const std::uint8_t* samples, int count);

// The blocks queued that the device has not yet played; 0 when none is open.
int wave_blocks_held();

// Cuts off what the device still holds and gives it back.
void close_wave_out();
