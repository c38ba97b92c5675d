#pragma once
// What the program needs of the machine beyond the C library: the screen
// set-up, the tone's hardware and the clock.
// Each platform implements these in one file; the unit tests link a
// recording fake.
#include <cstdint>

// Selects a BIOS video mode (3 is 80-column colour text).
void select_video_mode(int mode);

// Set the colours that text shown from now on carries, as indexes 0 to 15
// of the PC's text palette (2 is green, 14 is yellow).
void set_background_colour(int colour);
void set_text_colour(int colour);

// Blanks every character cell with the current colours and puts the cursor
// at the top-left corner.
void clear_screen();

// The timer's input clock, which its channels divide.
inline constexpr std::int32_t TIMER_CLOCK_HZ = 1193180;

// The ports of the timer's channel 2 and of the speaker gate, which the
// tone programs.
inline constexpr std::uint16_t TIMER_CHANNEL_2 = 0x42;
inline constexpr std::uint16_t TIMER_CONTROL = 0x43;
inline constexpr std::uint16_t SPEAKER_GATE = 0x61;
// Bit 0 of the gate puts timer 2 on the speaker line, bit 1 lets it drive
// the cone.
inline constexpr std::uint8_t SPEAKER_ON_BITS = 0x03;

std::uint8_t read_port(std::uint16_t port);
void write_port(std::uint16_t port, std::uint8_t value);

// Milliseconds since the program started.
std::int32_t clock_ms();
