#include "console/console_window.hpp"

// A terminal, a DOS screen or a page stays as it is when the program ends.
void hold_console_window() { }
