#pragma once
// The PC's BIOS: the video services of INT 10h and the timer tick count it
// keeps in its data area.
#include <cstdint>

namespace dos {

void bios_set_video_mode(std::uint8_t mode);

// Blanks the whole 80 by 25 text screen, every cell taking `attribute`.
void bios_clear_text_screen(std::uint8_t attribute);

// Puts the cursor of display page 0 at `row`, `column`, counted from 0.
void bios_set_cursor(std::uint8_t row, std::uint8_t column);

// The timer ticks since midnight (about 18.2 a second), as the BIOS counts
// them at 0040:006C.
std::uint32_t bios_ticks();

// The tick count when the program started; the start-up code notes it.
std::uint32_t bios_ticks_at_start();

}  // namespace dos
