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
#include "console/wave_out_samples.hpp"

#include <cstdio>
#include <cstring>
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

// The performance counter, not GetTickCount64: the tick count moves in
// steps of about 16 ms, and a wait on it can end short of its length.
const std::int64_t program_start = performance_counter();
const std::int64_t counts_per_second = performance_frequency();

// When the clock was last read: the tone notes its start time there, just
// before it opens the gate.
std::int64_t last_reading = 0;

std::int32_t ms_since_start()
{
    // In two parts, so that the product cannot overflow, and truncated, so
    // that no reading runs ahead of the time elapsed.
    last_reading = performance_counter();
    const std::int64_t counts = last_reading - program_start;
    const std::int64_t ms = counts / counts_per_second * 1000 + counts % counts_per_second * 1000 / counts_per_second;
    return static_cast<std::int32_t>(ms);
}

// A device plays some way behind what it is given, and by how much it does
// not say: under Wine its count of samples played runs as far ahead as it
// has been given. So the tone goes to it in short blocks, each once the
// gate has been open for its time; when the gate closes, the rest of the
// last block goes, and the run waits while the device plays what it holds.
// What sounds is then as long as the gate was open, whatever the lag.
constexpr int WAVE_BLOCK = 110;  // about 10 ms

// A device that starts on a block this short may play it with gaps and
// clicks (under Wine, about one run in two): so it starts on silence, which
// the tone then follows without a break.
constexpr int WAVE_LEAD = 4 * WAVE_BLOCK;
std::uint8_t silence[WAVE_LEAD];

// One second of the tone and one block more: a whole number of periods at
// any whole-hertz pitch, so that the tone from any sample on starts at that
// sample's place in the second, and a block that starts near the end of
// the second reads on into the repeat instead of wrapping.
std::uint8_t wave[WAVE_SAMPLE_RATE + WAVE_BLOCK];

// Whether a device was asked for at the tone's pitch (it may have none),
// whether it is open, and what it has been given since the gate opened.
bool tone_ready = false;
bool device_open = false;
bool gate_open = false;
std::int64_t gate_opened_at = 0;
std::int64_t samples_queued = 0;

void ready_tone()
{
    // The device may still play the samples about to be filled anew.
    close_wave_out();
    fill_square_wave(wave, static_cast<int>(sizeof wave), emulated_frequency(speaker.divisor));
    std::memset(silence, 128, sizeof silence);
    device_open = open_wave_out();
    tone_ready = true;
}

std::int64_t samples_since_gate_opened()
{
    const std::int64_t counts = performance_counter() - gate_opened_at;
    return counts / counts_per_second * WAVE_SAMPLE_RATE
        + counts % counts_per_second * WAVE_SAMPLE_RATE / counts_per_second;
}

// Queues the tone up to `due` samples after the gate opened, in blocks no
// longer than WAVE_BLOCK and no shorter than `shortest`, as far as the
// device takes them.
void queue_tone(std::int64_t due, std::int64_t shortest)
{
    while (due - samples_queued >= shortest && due > samples_queued) {
        const std::int64_t count = due - samples_queued < WAVE_BLOCK ? due - samples_queued : WAVE_BLOCK;
        if (!queue_wave_block(wave + samples_queued % WAVE_SAMPLE_RATE, static_cast<int>(count)))
            return;
        samples_queued += count;
    }
}

// A device that hands back no block for this long has stopped playing, and
// is cut off rather than waited for.
constexpr std::int32_t LONGEST_LAG_MS = 500;

void play_out()
{
    const std::int64_t due = samples_since_gate_opened();
    bool tail_queued = false;
    int held = wave_blocks_held();
    std::int32_t last_handed_back = ms_since_start();
    for (;;) {
        queue_tone(due, 1);
        // A device may cut off the last few milliseconds it holds as it is
        // closed (Wine does, about one run in three), so the tone ends on a
        // block of silence, and that is what is cut.
        if (samples_queued == due && !tail_queued)
            tail_queued = queue_wave_block(silence, WAVE_BLOCK);
        const int now_held = wave_blocks_held();
        if (samples_queued == due && now_held == 0)
            break;
        const std::int32_t now = ms_since_start();
        if (now_held < held)
            last_handed_back = now;
        else if (now - last_handed_back >= LONGEST_LAG_MS)
            break;
        held = now_held;
    }
}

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
        // A new pitch while the gate is open cuts off what sounded before.
        if (!tone_ready || new_pitch)
            ready_tone();
        gate_open = true;
        // The tone's wait runs from the reading just before the gate opened,
        // so the tone is counted from there too: a pause between the two, as
        // a busy machine makes, would else come out of the tone. A reading
        // older than a block is no start time of this tone.
        gate_opened_at = performance_counter();
        if (gate_opened_at - last_reading < counts_per_second * WAVE_BLOCK / WAVE_SAMPLE_RATE)
            gate_opened_at = last_reading;
        samples_queued = 0;
        if (device_open)
            queue_wave_block(silence, WAVE_LEAD);
        break;
    case SpeakerChange::stopped:
        gate_open = false;
        if (device_open)
            play_out();
        close_wave_out();
        device_open = false;
        tone_ready = false;
        break;
    case SpeakerChange::none:
        // The tone sets its pitch before it notes the time and opens the
        // gate, so the device is opened now: what it takes to open comes
        // out of no tone.
        if (new_pitch)
            ready_tone();
        break;
    }
}

std::int32_t clock_ms()
{
    // While the gate is open the program does nothing but read this clock
    // until it closes the gate, so this is where the tone is fed. Only
    // whole blocks go now: the rest of one is not yet due.
    if (gate_open && device_open)
        queue_tone(samples_since_gate_opened(), WAVE_BLOCK);
    return ms_since_start();
}
