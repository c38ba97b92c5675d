// The Windows platform file with a wave output that keeps what it would
// play, and, where a console can be had, a screen buffer of the test's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>

#include "console/console.hpp"
#include "console/pc.hpp"
#include "console/wave_out.hpp"
#include "console/wave_out_samples.hpp"
#include "tests/windows/fake_wave_out.hpp"

namespace {

std::vector<WaveOutStep> steps()
{
    std::vector<WaveOutStep> taken;
    for (const WaveOutCall& call : fake_wave_out.calls)
        taken.push_back(call.step);
    return taken;
}

// What the device was given: the silence it starts on, the tone, each of
// the tone's blocks with the tone's length up to its end, and the silence
// it ends on.
struct Queued {
    std::vector<std::uint8_t> lead;
    std::vector<std::uint8_t> tone;
    std::vector<std::uint8_t> tail;
    std::vector<const WaveOutCall*> blocks;
    std::vector<std::size_t> ends;
};

Queued queued()
{
    Queued got;
    for (const WaveOutCall& call : fake_wave_out.calls) {
        if (call.step != WaveOutStep::queue)
            continue;
        if (got.lead.empty()) {
            got.lead = call.samples;
            continue;
        }
        got.tone.insert(got.tone.end(), call.samples.begin(), call.samples.end());
        got.blocks.push_back(&call);
        got.ends.push_back(got.tone.size());
    }
    if (!got.blocks.empty()) {
        const std::vector<std::uint8_t>& last = got.blocks.back()->samples;
        if (last == std::vector<std::uint8_t>(last.size(), 128)) {
            got.tail = last;
            got.tone.resize(got.tone.size() - last.size());
            got.blocks.pop_back();
            got.ends.pop_back();
        }
    }
    return got;
}

int ms_of(std::size_t samples) { return static_cast<int>(samples * 1000 / WAVE_SAMPLE_RATE); }

}  // namespace

TEST(WindowsTone, PlaysTheSquareWaveOfItsPitchWithoutABreak)
{
    const struct {
        std::int16_t frequency;
        std::int32_t duration;
        const char* catches;
    } cases[] = {
        {440, 100, "the alarm not at 440 Hz"},
        {1000, 35, "a pitch fixed at 440 whatever the divisor, or the end of its last block lost"},
        {110, 1050, "a tone past one second read from outside its samples"},
    };
    for (const auto& c : cases) {
        reset_fake_wave_out();
        sound_tone(c.frequency, c.duration);
        const std::vector<WaveOutStep> taken = steps();
        ASSERT_GE(taken.size(), 4U);
        EXPECT_EQ(taken.front(), WaveOutStep::open) << "the device not opened before the gate";
        EXPECT_EQ(taken.back(), WaveOutStep::close) << "the device kept after the tone";
        const Queued got = queued();
        EXPECT_EQ(got.lead, std::vector<std::uint8_t>(got.lead.size(), 128)) << "the device not started on silence";
        EXPECT_FALSE(got.tail.empty()) << "the tone's last block the last the device holds as it is closed";
        ASSERT_FALSE(got.tone.empty());
        // Each sample as the wave has it at its place in the tone, across
        // the blocks and the turn of each second: a level, a phase or a
        // block out of place shows as a sample that differs.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < got.tone.size(); ++i) {
            const std::int64_t half_periods
                = std::int64_t{2} * c.frequency * static_cast<std::int64_t>(i) / WAVE_SAMPLE_RATE;
            const std::uint8_t wanted = half_periods % 2 == 0 ? 128 + 48 : 128 - 48;
            wrong += got.tone[i] == wanted ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0U) << c.catches << " (" << c.frequency << " Hz)";
        EXPECT_GE(ms_of(got.tone.size()), c.duration - 1) << "the tone shorter than its gate";
        EXPECT_LE(ms_of(got.tone.size()), c.duration + 10) << "the tone longer than its gate";
    }
}

// A device that takes a while to open and plays some way behind what it is
// given, even further behind than the tone is long: what sounds is as long
// as the gate was open, each block going as its time comes.
TEST(WindowsTone, TheAlarmSoundsItsDurationWhateverTheDevicesLag)
{
    const struct {
        int opening_ms;
        int lag_ms;
    } devices[] = {{0, 0}, {30, 40}, {0, 300}};
    for (const auto& device : devices) {
        reset_fake_wave_out(device.opening_ms, device.lag_ms);
        sound_alarm();
        ASSERT_EQ(fake_wave_out.calls.front().step, WaveOutStep::open);
        ASSERT_EQ(fake_wave_out.calls.back().step, WaveOutStep::close);
        const double opened_ms = fake_wave_out.calls.front().at_ms;
        const Queued got = queued();
        const std::size_t all = got.lead.size() + got.tone.size() + got.tail.size();
        SCOPED_TRACE(testing::Message() << "opening " << device.opening_ms << " ms, lag " << device.lag_ms << " ms");
        EXPECT_EQ(fake_wave_out.calls.back().played, static_cast<int>(all)) << "the lag cut off the tone's end";
        EXPECT_GE(ms_of(got.tone.size()), ALARM_MS - 1) << "the opening or the lag taken out of the tone";
        EXPECT_LE(ms_of(got.tone.size()), ALARM_MS + 10) << "the tone played on past its time";
        for (std::size_t i = 0; i < got.blocks.size(); ++i) {
            const double due = (got.blocks[i]->at_ms - opened_ms) * WAVE_SAMPLE_RATE / 1000;
            EXPECT_LE(static_cast<double>(got.ends[i]), due + 1) << "block " << i << " queued before its time";
            // A block and a few milliseconds behind at most.
            EXPECT_GE(static_cast<double>(got.ends[i]), due - WAVE_SAMPLE_RATE * 0.015)
                << "block " << i << " held back until the gate closed";
        }
    }
}

TEST(WindowsTone, ADeviceThatStopsPlayingIsCutOff)
{
    reset_fake_wave_out(0, 60 * 1000);
    sound_alarm();
    ASSERT_EQ(fake_wave_out.calls.back().step, WaveOutStep::close);
    EXPECT_EQ(fake_wave_out.calls.back().played, 0);
}

TEST(WindowsTone, WithoutADeviceTheAlarmTakesOnlyItsTime)
{
    reset_fake_wave_out(0, 0, false);
    const double start = fake_wave_out_ms();
    sound_alarm();
    EXPECT_TRUE(fake_wave_out.calls.empty());
    // Far short of the wait for a device that stopped playing.
    EXPECT_LT(fake_wave_out_ms() - start, ALARM_MS + 300) << "the run waited for a device it does not have";
}

TEST(WindowsTone, FillsOnlyTheSamplesAskedFor)
{
    for (const int count : {0, 1, 100}) {
        constexpr std::uint8_t GUARD = 0x55;
        std::vector<std::uint8_t> samples(static_cast<std::size_t>(count) + 2, GUARD);
        fill_square_wave(samples.data() + 1, count, 440);
        EXPECT_EQ(samples.front(), GUARD) << count;
        EXPECT_EQ(samples.back(), GUARD) << count << " samples: one written past them";
    }
}

TEST(WindowsTone, TheAlarmLastsItsWholeDuration)
{
    reset_fake_wave_out();
    const std::int32_t start = clock_ms();
    sound_alarm();
    EXPECT_GE(clock_ms() - start, ALARM_MS) << "a clock that runs ahead of the time elapsed";
}

namespace {

// A row of cells from `buffer`, read in one call each for the characters
// and the attributes.
struct Row {
    std::string characters;
    std::vector<WORD> attributes;
};

Row row_at(HANDLE buffer, SHORT left, SHORT row, int width)
{
    Row cells{std::string(static_cast<std::size_t>(width), '\0'), std::vector<WORD>(static_cast<std::size_t>(width))};
    DWORD read = 0;
    ReadConsoleOutputCharacterA(buffer, cells.characters.data(), static_cast<DWORD>(width), COORD{left, row}, &read);
    ReadConsoleOutputAttribute(buffer, cells.attributes.data(), static_cast<DWORD>(width), COORD{left, row}, &read);
    return cells;
}

}  // namespace

// One test for the screen: the platform looks up its console once, at the
// first screen call, and this is it.
TEST(WindowsConsole, PaintsTheWindowYellowOnGreenAndTextKeepsIt)
{
    HANDLE buffer = CreateConsoleScreenBuffer(
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer == INVALID_HANDLE_VALUE)
        GTEST_SKIP() << "no console: run with a terminal on standard input";
    ASSERT_NE(SetStdHandle(STD_OUTPUT_HANDLE, buffer), 0);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_NE(GetConsoleScreenBufferInfo(buffer, &info), 0);
    // Something to clear, and a cursor away from the corner.
    const auto cells = static_cast<DWORD>(info.dwSize.X * info.dwSize.Y);
    DWORD written = 0;
    FillConsoleOutputCharacterA(buffer, 'x', cells, COORD{0, 0}, &written);
    FillConsoleOutputAttribute(buffer, 0x1F, cells, COORD{0, 0}, &written);
    SetConsoleCursorPosition(buffer, COORD{5, 5});

    set_up_screen();

    ASSERT_NE(GetConsoleScreenBufferInfo(buffer, &info), 0);
    const SMALL_RECT window = info.srWindow;
    const int width = window.Right - window.Left + 1;
    const std::string blanks(static_cast<std::size_t>(width), ' ');
    const std::vector<WORD> yellow_on_green(static_cast<std::size_t>(width), 0x2E);
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        const Row cells = row_at(buffer, window.Left, row, width);
        EXPECT_EQ(cells.characters, blanks) << "row " << row << " of the window not cleared";
        EXPECT_EQ(cells.attributes, yellow_on_green) << "row " << row << " of the window not yellow on green";
    }
    EXPECT_EQ(info.dwCursorPosition.X, window.Left) << "the cursor not at the top-left corner";
    EXPECT_EQ(info.dwCursorPosition.Y, window.Top) << "the cursor not at the top-left corner";
    EXPECT_EQ(info.wAttributes, 0x2E) << "text to come not yellow on green";

    const std::string banner = "MULTI-COLUMN SORTING";
    WriteConsoleA(buffer, banner.data(), static_cast<DWORD>(banner.size()), &written, nullptr);
    const Row first = row_at(buffer, window.Left, window.Top, static_cast<int>(banner.size()));
    EXPECT_EQ(first.characters, banner) << "the banner not on the first line";
    EXPECT_EQ(first.attributes, std::vector<WORD>(banner.size(), 0x2E)) << "text shown in other colours";
}
