#include "console/wave_out_samples.hpp"

#include "console/wave_out.hpp"

void fill_square_wave(std::uint8_t* samples, int count, int frequency)
{
    for (int i = 0; i < count; ++i) {
        // Half periods counted since the start; 64 bits, as pitches reach a
        // million hertz.
        const std::int64_t half_periods = std::int64_t{2} * frequency * i / WAVE_SAMPLE_RATE;
        samples[i] = half_periods % 2 == 0 ? WAVE_HIGH : WAVE_LOW;
    }
}
