/*
 * Prepares the text screen: the mode first, then both colours, and the clear last.
 */
#include "console/console.hpp"

#include "console/pc.hpp"

namespace {

constexpr int COLOUR_TEXT_80 = 3;
constexpr int GREEN = 2;
constexpr int YELLOW = 14;

}  // namespace

void set_up_screen()
{
    select_video_mode(COLOUR_TEXT_80);
    set_background_colour(GREEN);
    set_text_colour(YELLOW);
    clear_screen();
}
