#pragma once

// Called as the run ends, after its last message. On Windows, when the
// console window was made for this program alone (it was started from the
// desktop, not from a shell) and is shown, keeps the window open until a key
// is pressed, so that the message can be read before the window closes.
// From a shell, a batch file or with standard input or output redirected it
// returns at once, and so it does in a console whose window is hidden (a
// scheduled task's, say) or that has none; elsewhere it does nothing.
void hold_console_window();
