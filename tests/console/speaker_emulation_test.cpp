/*
 * Feeds port writes to an emulated speaker and checks the change that each write reports, then the
 * state left behind and the pitch worked out from a divisor. Sound needs two things, in either
 * order: a divisor written low byte then high byte to port 0x42, and both low bits of port 0x61
 * set. Each test or case starts from a speaker of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/pc.hpp"
#include "console/speaker_emulation.hpp"

namespace {

struct PortWrite {
    std::uint16_t port;
    std::uint8_t value;
};

// The two lists run in step, so a write that changes nothing still needs its none.
struct EmulationCase {
    std::vector<PortWrite> writes;
    std::vector<SpeakerChange> changes;  // one for each write
    const char* catches;
};

using C = SpeakerChange;

// In the first case 0x97 then 0x0A make the divisor 0x0A97, or 2711, but nothing starts until 0x03
// opens the gate. In the case that opens the gate first, the high byte 0x0A starts the sound;
// later 0x3B alone changes nothing, and 0x00 completes the divisor 59, which reports started
// again.
const EmulationCase EMULATION_CASES[] = {
    {{{0x43, 0xB6}, {0x42, 0x97}, {0x42, 0x0A}, {0x61, 0x03}, {0x61, 0x00}},
        {C::none, C::none, C::none, C::started, C::stopped}, "the tone's own order not sounding, or not stopping"},
    {{{0x43, 0xB6}, {0x42, 0x97}, {0x61, 0x03}}, {C::none, C::none, C::none},
        "a divisor with only its low byte taken as set"},
    {{{0x61, 0x03}}, {C::none}, "a gate opened with no divisor sounding"},
    {{{0x43, 0xB6}, {0x42, 0x97}, {0x42, 0x0A}, {0x61, 0x01}, {0x61, 0x02}},
        {C::none, C::none, C::none, C::none, C::none}, "one of the two gate bits taken as enough"},
    {{{0x43, 0xB6}, {0x42, 0x97}, {0x42, 0x0A}, {0x61, 0x03}, {0x61, 0xFF}},
        {C::none, C::none, C::none, C::started, C::none}, "a second open of an open gate starting again"},
    {{{0x43, 0xB6}, {0x42, 0x97}, {0x42, 0x0A}, {0x61, 0x03}, {0x43, 0xB6}},
        {C::none, C::none, C::none, C::started, C::stopped}, "a new control word not silencing the channel"},
    {{{0x61, 0x03}, {0x43, 0xB6}, {0x42, 0x97}, {0x42, 0x0A}, {0x42, 0x3B}, {0x42, 0x00}},
        {C::none, C::none, C::none, C::started, C::none, C::started},
        "a divisor set behind an open gate, or changed while sounding, not heard"},
    {{{0x43, 0x36}, {0x42, 0x97}, {0x42, 0x0A}, {0x61, 0x03}}, {C::none, C::none, C::none, C::started},
        "a control word for channel 0 clearing channel 2"},
    {{{0x40, 0x12}, {0x41, 0x34}, {0x61, 0x03}}, {C::none, C::none, C::none},
        "other channels' ports taken for channel 2"},
};

}  // namespace

TEST(SpeakerEmulation, SoundsWhileTheGateIsOpenWithADivisor)
{
    for (const EmulationCase& c : EMULATION_CASES) {
        // A fresh speaker for each case, so no divisor or open gate carries over.
        EmulatedSpeaker speaker;
        std::vector<SpeakerChange> changes;
        for (const PortWrite& w : c.writes)
            changes.push_back(write_emulated_port(speaker, w.port, w.value));
        EXPECT_EQ(changes, c.changes) << c.catches;
    }
}

TEST(SpeakerEmulation, KeepsTheDivisorAndTheGate)
{
    EmulatedSpeaker speaker;
    write_emulated_port(speaker, TIMER_CONTROL, 0xB6);
    write_emulated_port(speaker, TIMER_CHANNEL_2, 0x97);
    write_emulated_port(speaker, TIMER_CHANNEL_2, 0x0A);
    // 0x4F has both gate bits set and others besides, so reading it back shows that the whole byte
    // is kept.
    write_emulated_port(speaker, SPEAKER_GATE, 0x4F);
    EXPECT_EQ(speaker.divisor, 0x0A97) << "the bytes taken in the wrong order";
    EXPECT_EQ(read_emulated_port(speaker, SPEAKER_GATE), 0x4F) << "the gate's other bits lost";
    EXPECT_EQ(read_emulated_port(speaker, TIMER_CHANNEL_2), 0xFF) << "a port with nothing to read not an open bus";
}

TEST(SpeakerEmulation, GivesThePitchInWholeHertz)
{
    // The quotient of 1193180 is rounded to nearest: 1193180 / 2711 is about 440.13 and 1193180 /
    // 2712 about 439.96, so both give 440, while 1193180 / 65536 is about 18.2 and gives 18.
    const struct {
        std::uint16_t divisor;
        int frequency;
        const char* catches;
    } cases[] = {
        {2711, 440, "the alarm's pitch not rounded to 440"},
        {2712, 440, "rounding up where 439.96 is nearer 440"},
        {1, 1193180, "the clock not divided at all"},
        {0, 18, "a divisor of 0 dividing by zero instead of counting 65536"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(emulated_frequency(c.divisor), c.frequency) << c.catches;
}
