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
#include "tests/windows/fake_wave_out.hpp"

namespace {

// The periods in one pass of a loop: each start of a high half after a low
// one, counting the wrap from the last sample to the first.
int periods(const std::vector<std::uint8_t>& samples)
{
    int count = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const std::uint8_t before = samples[(i + samples.size() - 1) % samples.size()];
        if (samples[i] > 128 && before < 128)
            ++count;
    }
    return count;
}

std::vector<WaveOutStep> steps()
{
    std::vector<WaveOutStep> taken;
    for (const WaveOutCall& call : fake_wave_out.calls)
        taken.push_back(call.step);
    return taken;
}

}  // namespace

TEST(WindowsTone, PlaysOneSecondOfSquareWaveWhileTheGateIsOpen)
{
    const struct {
        std::int16_t frequency;
        int periods;
        const char* catches;
    } cases[] = {
        {440, 440, "the alarm not at 440 Hz"},
        {1000, 1000, "a pitch fixed at 440 whatever the divisor"},
        {110, 110, "a loop that does not end on a whole period"},
    };
    for (const auto& c : cases) {
        reset_fake_wave_out();
        sound_tone(c.frequency, 1);
        using S = WaveOutStep;
        ASSERT_EQ(steps(), (std::vector<S>{S::stop, S::ready, S::start, S::stop}))
            << "a stop of any loop, the loop made ready, its start as the gate opens, the stop as it closes";
        const std::vector<std::uint8_t>& samples = fake_wave_out.calls[1].samples;
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(WAVE_SAMPLE_RATE)) << "not one second a loop";
        EXPECT_EQ(periods(samples), c.periods) << c.catches;
    }
}

TEST(WindowsTone, TheAlarmLastsItsWholeDuration)
{
    reset_fake_wave_out();
    const std::int32_t start = clock_ms();
    sound_alarm();
    EXPECT_GE(clock_ms() - start, ALARM_MS) << "a clock that runs ahead of the time elapsed";
    EXPECT_EQ(fake_wave_out.calls.size(), 4U);
}

// A device that takes 30 ms to open and sounds its first sample 40 ms after
// it starts: the alarm must sound 100 ms of it, give or take 10.
TEST(WindowsTone, TheAlarmSoundsItsDurationAsPlayed)
{
    reset_fake_wave_out(30, 40);
    sound_alarm();
    ASSERT_EQ(fake_wave_out.calls.size(), 4U);
    const WaveOutCall& stop = fake_wave_out.calls[3];
    ASSERT_EQ(stop.step, WaveOutStep::stop);
    const int played_ms = stop.played * 1000 / WAVE_SAMPLE_RATE;
    EXPECT_GE(played_ms, ALARM_MS - 10) << "the opening or the lag taken out of the tone";
    EXPECT_LE(played_ms, ALARM_MS + 10) << "the tone played on past its time";
}

TEST(WindowsFiles, AnOpenFileIsNoDirectory)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(is_directory(file)) << "every data file refused";
    std::fclose(file);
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
