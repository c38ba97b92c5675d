#pragma once
#include <windows.h>

// How many processes share this program's console, as GetConsoleProcessList
// counts them into `ids` (room for `room`); 0 when there is no console. A
// test puts a fake of its own here.
extern DWORD (*count_console_processes)(LPDWORD ids, DWORD room);

// The console's window, as GetConsoleWindow gives it (null where the console
// has none), and whether `window` is shown, as IsWindowVisible says. A test
// puts fakes here, since the console it runs in is not the one it stands for.
extern HWND (*console_window)();
extern BOOL (*window_is_visible)(HWND window);

// Reads console input as ReadConsoleInputA does. A test puts a reader here
// that passes on only the keys it pressed itself, since the terminal beneath
// a test's console sends keys of its own.
extern BOOL (*read_console_input)(HANDLE input, PINPUT_RECORD records, DWORD room, LPDWORD read);
