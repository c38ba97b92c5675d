#pragma once
// The timer's channel 2 and the speaker gate, as a system that lets no
// program reach the ports keeps them: the tone writes and reads these, and
// the platform file sounds what they describe in its own way.
#include <cstdint>

// What the ports hold, as the program last set them. Starts with no
// divisor and the gate closed.
struct EmulatedSpeaker {
    bool expecting_high_byte = false;
    bool holds_divisor = false;
    std::uint8_t low_byte = 0;
    std::uint16_t divisor = 0;
    std::uint8_t gate = 0;
};

// What a write did to the sound. The speaker sounds while the gate's bits 0
// and 1 are both set and the channel holds a divisor. `started`: it sounds
// from now on at the pitch of the divisor it holds, in place of whatever
// sounded before; `stopped`: it fell silent.
enum class SpeakerChange { none, started, stopped };

// The value `port` reads as: the gate as last written, 0xFF (an open bus)
// for any other port.
std::uint8_t read_emulated_port(const EmulatedSpeaker& speaker, std::uint16_t port);

// Takes `value` written to `port`. A control word that selects channel 2
// clears its divisor until both of its bytes have been written again; a new
// divisor while the gate is open is a start, so that the new pitch is heard.
// Other ports are ignored.
SpeakerChange write_emulated_port(EmulatedSpeaker& speaker, std::uint16_t port, std::uint8_t value);

// The pitch, in whole hertz, of a speaker that holds `divisor`; 0 for none.
int emulated_frequency(std::uint16_t divisor);
