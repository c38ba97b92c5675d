/*
 * Stands in for the PC's screen, ports and clock: the calls append events to one shared record,
 * which a test reads through the reference that reset_fake_pc returns. Every reset refills that
 * same object, so a reference kept from before it sees the new state.
 */
#include "tests/console/fake_pc.hpp"

#include "console/pc.hpp"

namespace {

FakePc pc;

void record(PcCall call, int port, int value) { pc.events.push_back({call, port, value}); }

}  // namespace

FakePc& reset_fake_pc(std::uint8_t speaker_gate, std::uint32_t start, std::uint32_t clock_step)
{
    pc = FakePc{{}, speaker_gate, start, clock_step};
    return pc;
}

void select_video_mode(int mode) { record(PcCall::video_mode, 0, mode); }
void set_background_colour(int colour) { record(PcCall::background, 0, colour); }
void set_text_colour(int colour) { record(PcCall::text_colour, 0, colour); }
void clear_screen() { record(PcCall::clear, 0, 0); }

std::uint8_t read_port(std::uint16_t port)
{
    const std::uint8_t value = port == 0x61 ? pc.speaker_gate : 0xFF;
    record(PcCall::read_port, port, value);
    return value;
}

void write_port(std::uint16_t port, std::uint8_t value)
{
    if (port == 0x61)
        pc.speaker_gate = value;
    record(PcCall::write_port, port, value);
}

std::int32_t clock_ms()
{
    // The reading is taken before the step, so the first after a reset is `start` itself.
    const auto reading = static_cast<std::int32_t>(pc.now);
    pc.now += pc.clock_step;
    record(PcCall::clock, 0, reading);
    return reading;
}
