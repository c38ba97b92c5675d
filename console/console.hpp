#pragma once
#include <cstdint>

// The frequency and duration of the tone that follows every failure message.
inline constexpr std::int16_t ALARM_HZ = 440;
inline constexpr std::int32_t ALARM_MS = 100;

// Puts the screen in 80-column colour text mode, yellow on green, cleared.
// Nothing is checked and nothing is restored when the run ends.
void set_up_screen();

// Sounds `frequency` hertz on the PC speaker for at least `duration`
// milliseconds and returns when the tone has stopped. The wait is a busy
// loop on the millisecond clock. A frequency of 0 or less sounds nothing.
void sound_tone(std::int16_t frequency, std::int32_t duration);

// Shorthand for the one tone the program uses.
inline void sound_alarm() { sound_tone(ALARM_HZ, ALARM_MS); }

// Shows one failure message, printf-style, makes sure it has been written,
// then sounds the alarm tone.
// `format` is a CODE_TEXT (console/code_text.hpp): on DOS the messages
// have no room beside the table.
[[gnu::format(printf, 1, 2)]] void show_failure(const char* format, ...);
