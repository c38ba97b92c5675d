// The PC on the Windows console. The console's text attributes are the PC's
// own (background in bits 4 to 7, text in bits 0 to 3), so the colours and
// the clear go to the console as they are. The timer and speaker ports are
// emulated, and the speaker sounds as a square wave on the wave output.
// When standard output is not a console (a pipe, a file, NUL, or no console
// at all) nothing but the program's messages may reach it, so the screen
// effects are dropped there; the tone is no part of standard output and
// sounds either way, as the PC's speaker did.
#include "console/pc.hpp"
#include "console/speaker_emulation.hpp"
#include "console/wave_out.hpp"

#include <cstdio>
#include <sys/stat.h>
#include <windows.h>

namespace {

// Looked up at the first screen call rather than before main, so that a
// test can put a screen buffer of its own in place first; the program's
// first call comes before it writes anything. Plain globals, not a
// function's static, whose guarded start-up would need the C++ runtime.
enum class Screen { unknown, console, none };
Screen screen_kind = Screen::unknown;
HANDLE screen = nullptr;

HANDLE console_screen()
{
    if (screen_kind == Screen::unknown) {
        // GetConsoleMode rather than _isatty: the C runtime's _isatty is
        // also true for NUL. Without any console every call fails, which
        // is the same as a pipe.
        screen = GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD mode = 0;
        screen_kind = screen != nullptr && screen != INVALID_HANDLE_VALUE && GetConsoleMode(screen, &mode) != 0
            ? Screen::console
            : Screen::none;
    }
    return screen_kind == Screen::console ? screen : nullptr;
}

// Light grey on black, as mode 3 starts.
constexpr WORD PLAIN_ATTRIBUTE = 0x07;
WORD attribute = PLAIN_ATTRIBUTE;

void apply_attribute()
{
    HANDLE console = console_screen();
    if (console == nullptr)
        return;
    // Text the C runtime still holds keeps the colours it was shown with.
    std::fflush(stdout);
    SetConsoleTextAttribute(console, attribute);
}

EmulatedSpeaker speaker;

// One second of the tone: a whole number of periods at any whole-hertz
// pitch, so the loop joins without a click.
std::uint8_t wave[WAVE_SAMPLE_RATE];
constexpr std::uint8_t WAVE_HIGH = 128 + 48;
constexpr std::uint8_t WAVE_LOW = 128 - 48;

void fill_square_wave(int frequency)
{
    for (int i = 0; i < WAVE_SAMPLE_RATE; ++i) {
        // Half periods counted since the start; 64 bits, as pitches reach a
        // million hertz.
        const std::int64_t half_periods = std::int64_t{2} * frequency * i / WAVE_SAMPLE_RATE;
        wave[i] = half_periods % 2 == 0 ? WAVE_HIGH : WAVE_LOW;
    }
}

std::int64_t performance_counter() noexcept
{
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

std::int64_t performance_frequency() noexcept
{
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

// What the wave output holds: nothing, a loop ready to start as the gate
// opens, or a loop that plays.
enum class Loop { none, ready, playing };
Loop loop = Loop::none;
std::int32_t playing_since = 0;

void ready_loop()
{
    // The loop that plays may be the one about to be filled anew.
    stop_wave_loop();
    fill_square_wave(emulated_frequency(speaker.divisor));
    ready_wave_loop(wave, WAVE_SAMPLE_RATE);
    loop = Loop::ready;
}

// A device plays some way behind what it was given, and the cut when the
// gate closes would take that lag out of the tone: so the loop plays on
// until the device has played as long as the gate was open. A device whose
// count stands still is cut after the longest lag one can have.
constexpr std::int32_t LONGEST_LAG_MS = 500;

void play_out(std::int32_t gate_open_ms)
{
    const std::int64_t wanted = std::int64_t{gate_open_ms} * WAVE_SAMPLE_RATE / 1000;
    const std::int32_t closed = clock_ms();
    for (;;) {
        const int played = wave_loop_played();
        if (played < 0 || played >= wanted || clock_ms() - closed >= LONGEST_LAG_MS)
            return;
    }
}

// The performance counter, not GetTickCount64: the tick count moves in
// steps of about 16 ms, and a wait on it can end short of its length.
const std::int64_t program_start = performance_counter();
const std::int64_t counts_per_second = performance_frequency();

}  // namespace

void select_video_mode(int mode)
{
    // The console is always in text mode; entering mode 3 starts from its
    // plain attribute. The window keeps the size the user gave it.
    if (mode != 3)
        return;
    attribute = PLAIN_ATTRIBUTE;
    apply_attribute();
}

void set_background_colour(int colour)
{
    if (colour < 0 || colour > 15)
        return;
    attribute = static_cast<WORD>((attribute & 0x0F) | colour << 4);
    apply_attribute();
}

void set_text_colour(int colour)
{
    if (colour < 0 || colour > 15)
        return;
    attribute = static_cast<WORD>((attribute & 0xF0) | colour);
    apply_attribute();
}

void clear_screen()
{
    HANDLE console = console_screen();
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (console == nullptr || GetConsoleScreenBufferInfo(console, &info) == 0)
        return;
    std::fflush(stdout);
    // The visible window, row by row: the buffer can be wider than the
    // window, and the lines above it are the user's to scroll back to.
    const SMALL_RECT window = info.srWindow;
    const int columns = window.Right - window.Left + 1;
    const auto width = static_cast<DWORD>(columns);
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        const COORD start{window.Left, row};
        DWORD written = 0;
        FillConsoleOutputCharacterA(console, ' ', width, start, &written);
        FillConsoleOutputAttribute(console, attribute, width, start, &written);
    }
    SetConsoleCursorPosition(console, COORD{window.Left, window.Top});
}

std::uint8_t read_port(std::uint16_t port) { return read_emulated_port(speaker, port); }

void write_port(std::uint16_t port, std::uint8_t value)
{
    const SpeakerChange change = write_emulated_port(speaker, port, value);
    const bool new_pitch = port == TIMER_CHANNEL_2 && speaker.holds_divisor && !speaker.expecting_high_byte;
    switch (change) {
    case SpeakerChange::started:
        if (loop != Loop::ready || new_pitch)
            ready_loop();
        start_wave_loop();
        loop = Loop::playing;
        playing_since = clock_ms();
        break;
    case SpeakerChange::stopped:
        play_out(clock_ms() - playing_since);
        stop_wave_loop();
        loop = Loop::none;
        break;
    case SpeakerChange::none:
        // The tone sets its pitch before it notes the time and opens the
        // gate, so the device is opened now: what it takes to open comes
        // out of no tone.
        if (new_pitch)
            ready_loop();
        break;
    }
}

std::int32_t clock_ms()
{
    // In two parts, so that the product cannot overflow, and truncated, so
    // that no reading runs ahead of the time elapsed.
    const std::int64_t counts = performance_counter() - program_start;
    const std::int64_t ms = counts / counts_per_second * 1000 + counts % counts_per_second * 1000 / counts_per_second;
    return static_cast<std::int32_t>(ms);
}

bool is_directory(std::FILE* file)
{
    // The C runtime refuses to open a directory for reading already; a file
    // that cannot be examined is taken as no file, as elsewhere.
    struct _stat64 status { };
    return _fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFDIR) != 0;
}
