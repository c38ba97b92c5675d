// The PC on a POSIX terminal: the text screen through ECMA-48 sequences, the
// timer and speaker ports as a small emulation that rings the terminal bell.
// When standard output is not a terminal nothing but the program's messages
// may reach it, so every screen effect and the bell are dropped there.
#include "console/pc.hpp"
#include "console/speaker_emulation.hpp"

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Decided once, before the program writes anything. A global rather than a
// function's static, whose guarded start-up would need the C++ runtime.
const bool terminal = isatty(STDOUT_FILENO) == 1;

bool on_terminal() { return terminal; }

void emit(const char* sequence)
{
    if (on_terminal())
        std::fputs(sequence, stdout);
}

// The PC's palette lists blue before red, ECMA-48 red before blue.
constexpr int ANSI_OF_PC_COLOUR[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void emit_colour(int colour, int normal_base, int bright_base)
{
    if (colour < 0 || colour > 15)
        return;
    const int base = colour < 8 ? normal_base : bright_base;
    char sequence[16];
    std::snprintf(sequence, sizeof sequence, "\x1b[%dm", base + ANSI_OF_PC_COLOUR[colour % 8]);
    emit(sequence);
}

std::int64_t monotonic_ms() noexcept
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

const std::int64_t program_start_ms = monotonic_ms();

EmulatedSpeaker speaker;

}  // namespace

void select_video_mode(int mode)
{
    // Mode 3 is the one text mode there is to emulate; entering it starts
    // from the terminal's plain attributes.
    if (mode == 3)
        emit("\x1b[0m");
}

void set_background_colour(int colour) { emit_colour(colour, 40, 100); }

void set_text_colour(int colour) { emit_colour(colour, 30, 90); }

void clear_screen() { emit("\x1b[2J\x1b[H"); }

std::uint8_t read_port(std::uint16_t port) { return read_emulated_port(speaker, port); }

void write_port(std::uint16_t port, std::uint8_t value)
{
    // The bell has no pitch and no length: it rings once as the tone starts.
    if (write_emulated_port(speaker, port, value) == SpeakerChange::started && on_terminal()) {
        std::fputc('\a', stdout);
        std::fflush(stdout);
    }
}

std::int32_t clock_ms() { return static_cast<std::int32_t>(monotonic_ms() - program_start_ms); }
