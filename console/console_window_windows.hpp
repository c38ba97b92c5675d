#pragma once
#include <windows.h>

// How many processes share this program's console, as GetConsoleProcessList
// counts them into `ids` (room for `room`); 0 when there is no console. A
// test puts a fake of its own here.
extern DWORD (*count_console_processes)(LPDWORD ids, DWORD room);
