#pragma once
#include <windows.h>

// How many processes share this program's console, as GetConsoleProcessList
// counts them into `ids` (room for `room`); 0 when there is no console. A
// test puts a fake of its own here.
extern DWORD (*count_console_processes)(LPDWORD ids, DWORD room);

// Reads console input as ReadConsoleInputA does. A test puts a reader here
// that passes on only the keys it pressed itself, since the terminal beneath
// a test's console sends keys of its own.
extern BOOL (*read_console_input)(HANDLE input, PINPUT_RECORD records, DWORD room, LPDWORD read);
