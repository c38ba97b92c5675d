#pragma once
// A wave output that keeps what it is asked to play instead of playing it.
#include <cstdint>
#include <vector>

struct WaveOutCall {
    bool play;  // false for a stop
    std::vector<std::uint8_t> samples;  // what a play was given
};

// Every call since the last clear_wave_out_calls, in order.
extern std::vector<WaveOutCall> wave_out_calls;

inline void clear_wave_out_calls() { wave_out_calls.clear(); }
