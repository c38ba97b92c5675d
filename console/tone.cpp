#include "console/console.hpp"

#include "console/pc.hpp"

namespace {

// Channel 2, low byte then high byte, mode 3 (square wave), binary counting.
constexpr std::uint8_t CHANNEL_2_SQUARE_WAVE = 0xB6;

}  // namespace

void sound_tone(std::int16_t frequency, std::int32_t duration)
{
    // The divisor is a quotient; a frequency of zero would divide by zero and
    // a negative one has no meaning for the timer.
    if (frequency <= 0)
        return;
    // The timer counts 16 bits, so only the low half of the quotient reaches
    // it; frequencies below 19 Hz therefore come out higher, as on the PC.
    const auto divisor = static_cast<std::uint16_t>(TIMER_CLOCK_HZ / frequency);

    write_port(TIMER_CONTROL, CHANNEL_2_SQUARE_WAVE);
    write_port(TIMER_CHANNEL_2, static_cast<std::uint8_t>(divisor & 0xFF));
    write_port(TIMER_CHANNEL_2, static_cast<std::uint8_t>(divisor >> 8));

    const auto start = static_cast<std::uint32_t>(clock_ms());
    write_port(SPEAKER_GATE, static_cast<std::uint8_t>(read_port(SPEAKER_GATE) | SPEAKER_ON_BITS));
    // Unsigned difference, so that a clock wrapping past its 32 bits still
    // gives the time elapsed.
    while (static_cast<std::uint32_t>(clock_ms()) - start < static_cast<std::int64_t>(duration)) { }
    write_port(SPEAKER_GATE, static_cast<std::uint8_t>(read_port(SPEAKER_GATE) & ~SPEAKER_ON_BITS));
}
