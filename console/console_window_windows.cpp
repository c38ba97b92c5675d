#include "console/console_window_windows.hpp"
#include "console/console_window.hpp"

#include <cstdio>

DWORD (*count_console_processes)(LPDWORD ids, DWORD room) = GetConsoleProcessList;
HWND (*console_window)() = GetConsoleWindow;
BOOL (*window_is_visible)(HWND window) = IsWindowVisible;
BOOL (*read_console_input)(HANDLE input, PINPUT_RECORD records, DWORD room, LPDWORD read) = ReadConsoleInputA;

namespace {

bool is_console(HANDLE handle)
{
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// A shell that started the program shares its console, so only a console
// with this one process in it was made for the run, and closes with it.
bool window_is_the_programs_own()
{
    DWORD ids[2];
    return count_console_processes(ids, 2) == 1;
}

// A console of its own that no one sees has no one to press a key: a
// scheduled task's, or one that a program made for this one and hides.
bool window_is_shown()
{
    const HWND window = console_window();
    return window != nullptr && window_is_visible(window) != 0;
}

}  // namespace

void hold_console_window()
{
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    // Where input or output is redirected someone is driving the program, and
    // a wait for a key would only hang them.
    if (!is_console(input) || !is_console(output) || !window_is_the_programs_own() || !window_is_shown())
        return;
    std::fflush(stdout);
    static const char prompt[] = "\nPress any key to close this window.";
    DWORD written = 0;
    WriteConsoleA(output, prompt, sizeof prompt - 1, &written, nullptr);
    // Keys pressed while the program ran are no answer to the prompt.
    FlushConsoleInputBuffer(input);
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    SetConsoleMode(input, 0);
    for (;;) {
        INPUT_RECORD record{};
        DWORD read = 0;
        if (read_console_input(input, &record, 1, &read) == 0 || read == 0)
            break;
        if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown)
            break;
    }
    SetConsoleMode(input, mode);
}
