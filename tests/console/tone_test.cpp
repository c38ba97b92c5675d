/*
 * Checks the tone code through the events of the fake PC: which bytes go to the ports and in what
 * order, and how many clock readings pass before the gate closes. The fake's clock moves only when
 * it is read, so the waits take no real time and their counts are exact. The last test reaches the
 * tone by way of a failure message.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "console/console.hpp"
#include "tests/console/fake_pc.hpp"

namespace {

// Keeps the order but drops the clock readings, so the number of events left does not depend on
// how long the tone lasts.
std::vector<PcEvent> port_events(const FakePc& pc)
{
    std::vector<PcEvent> ports;
    for (const PcEvent& e : pc.events) {
        if (e.call == PcCall::read_port || e.call == PcCall::write_port)
            ports.push_back(e);
    }
    return ports;
}

struct ToneCase {
    std::int16_t frequency;
    int low;
    int high;
    std::uint8_t gate;
    const char* catches;
};

// The divisor is 1193180 / frequency with the fraction dropped. For 440 that is 2711, or 0x0A97;
// for 20000 it is 59, or 0x003B, whose zero high byte must still be sent; for 1 it is 0x1234DC, of
// which the low 16 bits, 0x34DC, are sent.
const ToneCase TONE_CASES[] = {
    {440, 0x97, 0x0A, 0x00, "the alarm's divisor 2711 sent high byte first"},
    {440, 0x97, 0x0A, 0xFC, "the gate's other bits lost when the tone starts or stops"},
    {440, 0x97, 0x0A, 0x4E, "bit 1 already set taken as the tone being on"},
    {1, 0xDC, 0x34, 0x00, "a quotient above 16 bits not cut to its low half"},
    {20000, 0x3B, 0x00, 0x00, "a high byte of zero left out"},
};

}  // namespace

TEST(Tone, ProgramsTimerThenGatesSpeaker)
{
    for (const ToneCase& c : TONE_CASES) {
        const FakePc& pc = reset_fake_pc(c.gate);
        sound_tone(c.frequency, 100);
        const std::vector<PcEvent> ports = port_events(pc);
        ASSERT_EQ(ports.size(), 7u) << c.catches;
        // A row holds 1 for a write or 0 for a read, then the port and the value. The gate is read
        // again before it is closed, so that read gives the opened value: with 0x4E the writes are
        // 0x4F and then 0x4C.
        const int expected[7][3] = {
            {1, 0x43, 0xB6},
            {1, 0x42, c.low},
            {1, 0x42, c.high},
            {0, 0x61, c.gate},
            {1, 0x61, c.gate | 0x03},
            {0, 0x61, c.gate | 0x03},
            {1, 0x61, c.gate & 0xFC},
        };
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(ports[i].call == PcCall::write_port, expected[i][0] == 1) << c.catches << ", step " << i;
            EXPECT_EQ(ports[i].port, expected[i][1]) << c.catches << ", step " << i;
            EXPECT_EQ(ports[i].value, expected[i][2]) << c.catches << ", step " << i;
        }
    }
}

struct WaitCase {
    std::uint32_t start;
    std::uint32_t step;
    std::int32_t duration;
    int readings_in_wait;
    const char* catches;
};

// The reading that notes the start is not counted, and the clock has already moved one step when
// the wait first reads it. With a step of 55 the wait sees 55 and 110, so two readings. From
// 0x7FFFFFF0 in steps of 30 the elapsed times are 30, 60, 90 and 120, though the readings
// themselves turn negative after the first.
const WaitCase WAIT_CASES[] = {
    {0, 1, 100, 100, "stopping a reading early or late"},
    {0, 55, 100, 2, "a DOS-like coarse clock: the first reading past the duration ends it"},
    {1000, 50, 100, 2, "a reading exactly at the duration not ending the wait"},
    {0x7FFFFFF0u, 30, 100, 4, "a clock wrapping past 32 bits ending the wait at once or never"},
    {0, 1, 0, 1, "a zero duration still waiting"},
};

TEST(Tone, WaitsUntilTheFirstReadingAtLeastTheDurationAfterStart)
{
    for (const WaitCase& c : WAIT_CASES) {
        const FakePc& pc = reset_fake_pc(0, c.start, c.step);
        sound_tone(440, c.duration);
        // Expect: clock (start), read 0x61, write 0x61, the wait's readings,
        // read 0x61, write 0x61.
        std::vector<int> readings;
        // Follows the writes to port 0x61, so that only readings taken while the tone sounds count
        // towards the wait. The first clock reading of all is taken as the start.
        bool gate_on = false;
        int start_reading_index = -1;
        for (std::size_t i = 0; i < pc.events.size(); ++i) {
            const PcEvent& e = pc.events[i];
            if (e.call == PcCall::clock && start_reading_index < 0)
                start_reading_index = static_cast<int>(i);
            else if (e.call == PcCall::clock && gate_on)
                readings.push_back(e.value);
            if (e.call == PcCall::write_port && e.port == 0x61)
                gate_on = (e.value & 0x03) != 0;
        }
        ASSERT_GE(start_reading_index, 0) << c.catches;
        EXPECT_EQ(pc.events[start_reading_index + 1].call, PcCall::read_port)
            << "start time noted before the gate opens";
        EXPECT_EQ(static_cast<int>(readings.size()), c.readings_in_wait) << c.catches;
    }
}

TEST(Tone, NoFrequencyMeansNoTone)
{
    for (const std::int16_t frequency : {std::int16_t{0}, std::int16_t{-440}}) {
        const FakePc& pc = reset_fake_pc();
        sound_tone(frequency, 100);
        // Not even a clock reading or a read of the gate may happen for a frequency of zero or
        // below.
        EXPECT_TRUE(pc.events.empty()) << frequency;
    }
}

// Every failure message is followed by the one alarm: 440 Hz, which the
// timer takes as the divisor 2711, for 100 ms of the clock.
TEST(Tone, AFailureSoundsTheAlarm)
{
    const FakePc& pc = reset_fake_pc();
    // The capture must begin before the message is printed, and taking the text ends it.
    testing::internal::CaptureStdout();
    show_failure("Data file header is incomplete\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Data file header is incomplete\n");

    const std::vector<PcEvent> ports = port_events(pc);
    ASSERT_EQ(ports.size(), 7u) << "no tone, or not one tone";
    EXPECT_EQ(ports[0].value, 0xB6);
    EXPECT_EQ(ports[1].value, 0x97) << "a frequency other than 440 Hz";
    EXPECT_EQ(ports[2].value, 0x0A) << "a frequency other than 440 Hz";

    // With a clock that moves 1 ms at every reading, the wait ends at the
    // first reading 100 ms after the one taken when the tone started.
    std::vector<int> readings;
    for (const PcEvent& e : pc.events) {
        if (e.call == PcCall::clock)
            readings.push_back(e.value);
    }
    ASSERT_FALSE(readings.empty()) << "no wait on the clock";
    EXPECT_EQ(readings.back() - readings.front(), 100) << "a tone shorter or longer than 100 ms";
}
