// The PC in a web browser or under Node.js, as WebAssembly. There is no
// terminal: standard output carries the program's messages alone, and the
// host page (web/) draws them on a text screen of its own. What the page
// needs besides is told to it through three calls to JavaScript: the
// attribute that the clear and all later text carry, the clear itself, and
// the speaker's pitch, from the emulated timer and gate. Under Node.js
// nothing answers those calls, and the command behaves as the program does
// on a POSIX system with its output not a terminal.
#include "console/pc.hpp"
#include "console/speaker_emulation.hpp"

#include <cstdio>
#include <emscripten/emscripten.h>

// In web/pc_web_library.js.
extern "C" {
void web_set_attribute(int attribute);
void web_clear_screen();
void web_sound_speaker(int frequency);
}

namespace {

// Light grey on black, as mode 3 starts.
constexpr int PLAIN_ATTRIBUTE = 0x07;
int attribute = PLAIN_ATTRIBUTE;

void show_attribute()
{
    // Text still in the C library's buffer was written under the attribute
    // before, and must reach the screen with it.
    std::fflush(stdout);
    web_set_attribute(attribute);
}

EmulatedSpeaker speaker;

const double program_start_ms = emscripten_get_now();

}  // namespace

void select_video_mode(int mode)
{
    // Setting mode 3 blanks the screen in its plain attribute, as the video
    // BIOS does.
    if (mode != 3)
        return;
    attribute = PLAIN_ATTRIBUTE;
    show_attribute();
    web_clear_screen();
}

// As on the PC, bit 7 of the attribute blinks rather than brightens the
// background, and blinking stays off.
void set_background_colour(int colour)
{
    attribute = (attribute & 0x0F) | (colour & 0x07) << 4;
    show_attribute();
}

void set_text_colour(int colour)
{
    attribute = (attribute & 0xF0) | (colour & 0x0F);
    show_attribute();
}

void clear_screen()
{
    std::fflush(stdout);
    web_clear_screen();
}

std::uint8_t read_port(std::uint16_t port) { return read_emulated_port(speaker, port); }

void write_port(std::uint16_t port, std::uint8_t value)
{
    switch (write_emulated_port(speaker, port, value)) {
    case SpeakerChange::started:
        web_sound_speaker(emulated_frequency(speaker.divisor));
        break;
    case SpeakerChange::stopped:
        web_sound_speaker(0);
        break;
    case SpeakerChange::none:
        break;
    }
}

std::int32_t clock_ms()
{
    // Truncated, so that no reading runs ahead of the time elapsed.
    return static_cast<std::int32_t>(emscripten_get_now() - program_start_ms);
}
