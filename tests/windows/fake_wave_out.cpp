#include "tests/windows/fake_wave_out.hpp"

#include "console/wave_out.hpp"

std::vector<WaveOutCall> wave_out_calls;

void play_wave_loop(std::uint8_t* samples, int count) { wave_out_calls.push_back({true, {samples, samples + count}}); }

void stop_wave_loop() { wave_out_calls.push_back({false, {}}); }
