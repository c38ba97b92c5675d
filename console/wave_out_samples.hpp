#pragma once
// The samples the Windows platform file plays as the speaker's square wave.
#include <cstdint>

inline constexpr std::uint8_t WAVE_HIGH = 128 + 48;
inline constexpr std::uint8_t WAVE_LOW = 128 - 48;

// Fills the `count` samples at `samples` with a square wave of `frequency`
// hertz at WAVE_SAMPLE_RATE, high for the first half period. At a whole
// number of hertz the wave repeats every second, so sample i and sample i
// plus one second's worth are the same.
void fill_square_wave(std::uint8_t* samples, int count, int frequency);
