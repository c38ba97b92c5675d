/*
 * Models the timer channel and speaker gate in an EmulatedSpeaker the caller owns, turning port
 * writes into start and stop events. Each write compares whether the speaker sounded before it and
 * after it. The stored divisor can then be given to emulated_frequency for the pitch.
 */
#include "console/speaker_emulation.hpp"

#include "console/pc.hpp"

namespace {

constexpr std::uint8_t SELECT_CHANNEL_2 = 0x80;
constexpr std::uint8_t CHANNEL_SELECT_MASK = 0xC0;
constexpr std::uint8_t OPEN_BUS = 0xFF;

bool gate_open(std::uint8_t gate) { return (gate & SPEAKER_ON_BITS) == SPEAKER_ON_BITS; }

bool sounding(const EmulatedSpeaker& speaker) { return speaker.holds_divisor && gate_open(speaker.gate); }

}  // namespace

std::uint8_t read_emulated_port(const EmulatedSpeaker& speaker, std::uint16_t port)
{
    return port == SPEAKER_GATE ? speaker.gate : OPEN_BUS;
}

SpeakerChange write_emulated_port(EmulatedSpeaker& speaker, std::uint16_t port, std::uint8_t value)
{
    const bool was_sounding = sounding(speaker);
    bool new_pitch = false;
    switch (port) {
    case TIMER_CONTROL:
        // The top two bits pick the channel: 0xB6 & 0xC0 is 0x80, so that word matches. Resetting
        // the byte order makes the next data byte a low one.
        if ((value & CHANNEL_SELECT_MASK) == SELECT_CHANNEL_2) {
            speaker.expecting_high_byte = false;
            speaker.holds_divisor = false;
        }
        break;
    case TIMER_CHANNEL_2:
        // The control word the tone sends asks for the low byte first.
        if (speaker.expecting_high_byte) {
            speaker.divisor = static_cast<std::uint16_t>(value << 8 | speaker.low_byte);
            speaker.holds_divisor = true;
            new_pitch = true;
        } else {
            speaker.low_byte = value;
        }
        speaker.expecting_high_byte = !speaker.expecting_high_byte;
        break;
    case SPEAKER_GATE:
        speaker.gate = value;
        break;
    default:
        break;
    }
    const bool is_sounding = sounding(speaker);
    // A gate write that leaves a sounding speaker on gives none, so the tone is not restarted.
    if (is_sounding && (!was_sounding || new_pitch))
        return SpeakerChange::started;
    if (was_sounding && !is_sounding)
        return SpeakerChange::stopped;
    return SpeakerChange::none;
}

int emulated_frequency(std::uint16_t divisor)
{
    // The timer counts a divisor of 0 as 65536.
    const std::int32_t counts = divisor == 0 ? 65536 : divisor;
    // Adding half the divisor first rounds to the nearest hertz instead of down.
    return static_cast<int>((TIMER_CLOCK_HZ + counts / 2) / counts);
}
