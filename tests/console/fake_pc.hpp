#pragma once
// A PC that records what the program asks of it, with a clock that moves
// on by a fixed step at every reading.
#include <cstdint>
#include <vector>

enum class PcCall { video_mode, background, text_colour, clear, read_port, write_port, clock };

struct PcEvent {
    PcCall call;
    int port;  // for read_port and write_port
    int value;  // the argument, the value read or written, or the clock reading
};

struct FakePc {
    std::vector<PcEvent> events;
    std::uint8_t speaker_gate = 0;
    std::uint32_t now = 0;
    std::uint32_t clock_step = 1;
};

// Starts a fresh fake; the program's calls go to it from then on.
FakePc& reset_fake_pc(std::uint8_t speaker_gate = 0, std::uint32_t start = 0, std::uint32_t clock_step = 1);
