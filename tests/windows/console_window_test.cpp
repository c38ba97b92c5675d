// The wait at the end of a run, in the console the test runs in, with the
// count of the processes that share it and its window put in by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <windows.h>

#include "console/console_window.hpp"
#include "console/console_window_windows.hpp"

namespace {

DWORD fake_count = 0;

DWORD fake_count_console_processes(LPDWORD, DWORD) { return fake_count; }

// A window of the test's own making, which no real one can be taken for.
const HWND SOME_WINDOW = reinterpret_cast<HWND>(std::uintptr_t{0x5150});
HWND fake_window = nullptr;
bool fake_shown = false;

HWND fake_console_window() { return fake_window; }

// As IsWindowVisible, which finds no window, so none shown, in a null one.
BOOL fake_window_is_visible(HWND window)
{
    return window != nullptr && window == fake_window && fake_shown ? TRUE : FALSE;
}

// Reads nothing, so that a wait where there should be none ends at once
// instead of hanging the test, and counts that it was asked.
int reads = 0;

BOOL read_nothing(HANDLE, PINPUT_RECORD, DWORD, LPDWORD read)
{
    ++reads;
    *read = 0;
    return FALSE;
}

// The test's keys carry a character of their own: the terminal under the
// console may send keys of its own at any time.
constexpr char MARK = 'q';

INPUT_RECORD key(bool down)
{
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
    record.Event.KeyEvent.wRepeatCount = 1;
    record.Event.KeyEvent.wVirtualKeyCode = 'Q';
    record.Event.KeyEvent.uChar.AsciiChar = MARK;
    return record;
}

void press_key(HANDLE input, bool down)
{
    const INPUT_RECORD record = key(down);
    DWORD written = 0;
    WriteConsoleInputA(input, &record, 1, &written);
}

// The console as the program would read it were the test's keys the only
// ones: Wine's console takes the terminal's answers to its queries for keys
// (a Ctrl+Shift+2 among them), at moments of its own.
BOOL read_test_keys(HANDLE input, PINPUT_RECORD records, DWORD room, LPDWORD read)
{
    for (;;) {
        if (ReadConsoleInputA(input, records, room, read) == 0 || *read == 0)
            return FALSE;
        if (records[0].EventType != KEY_EVENT || records[0].Event.KeyEvent.uChar.AsciiChar == MARK)
            return TRUE;
    }
}

// The test's key presses waiting to be read.
int waiting_keys(HANDLE input)
{
    INPUT_RECORD records[64];
    DWORD read = 0;
    PeekConsoleInputA(input, records, 64, &read);
    int keys = 0;
    for (DWORD i = 0; i < read; ++i) {
        const KEY_EVENT_RECORD& event = records[i].Event.KeyEvent;
        if (records[i].EventType == KEY_EVENT && event.bKeyDown && event.uChar.AsciiChar == MARK)
            ++keys;
    }
    return keys;
}

// The text of the screen buffer's row that holds the cursor.
std::string cursor_row(HANDLE output)
{
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(output, &info);
    std::string row(static_cast<std::size_t>(info.dwSize.X), ' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterA(
        output, row.data(), static_cast<DWORD>(row.size()), {0, info.dwCursorPosition.Y}, &read);
    row.resize(read);
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

class ConsoleWindow : public testing::Test {
protected:
    // The test's own standard output goes to a file; the program's, here,
    // to a screen buffer that stands for the window.
    void SetUp() override
    {
        input = GetStdHandle(STD_INPUT_HANDLE);
        DWORD mode = 0;
        if (GetConsoleMode(input, &mode) == 0)
            GTEST_SKIP() << "no console: run with a terminal on standard input";
        test_output = GetStdHandle(STD_OUTPUT_HANDLE);
        output = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
            CONSOLE_TEXTMODE_BUFFER, nullptr);
        ASSERT_NE(output, INVALID_HANDLE_VALUE);
        SetStdHandle(STD_OUTPUT_HANDLE, output);
        FlushConsoleInputBuffer(input);
        count_console_processes = fake_count_console_processes;
        console_window = fake_console_window;
        window_is_visible = fake_window_is_visible;
        read_console_input = read_test_keys;
    }
    void TearDown() override
    {
        count_console_processes = GetConsoleProcessList;
        console_window = GetConsoleWindow;
        window_is_visible = IsWindowVisible;
        read_console_input = ReadConsoleInputA;
        if (output != nullptr) {
            SetStdHandle(STD_OUTPUT_HANDLE, test_output);
            CloseHandle(output);
            FlushConsoleInputBuffer(input);
        }
    }
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    HANDLE test_output = nullptr;
};

}  // namespace

TEST_F(ConsoleWindow, WaitsForAKeyInAShownWindowOfItsOwn)
{
    fake_count = 1;
    fake_window = SOME_WINDOW;
    fake_shown = true;
    // A key pressed during the run is no answer, and neither is a key's
    // release: the key that closes comes once the prompt is shown, or after
    // a while, so that a run that never shows it fails instead of hanging.
    press_key(input, true);
    std::thread presser([this] {
        for (int tries = 0; tries < 1000 && cursor_row(output) != "Press any key to close this window."; ++tries)
            Sleep(10);
        press_key(input, false);
        press_key(input, true);
    });
    hold_console_window();
    presser.join();
    EXPECT_EQ(cursor_row(output), "Press any key to close this window.");
    EXPECT_EQ(waiting_keys(input), 0) << "the key that closed the window was left for whoever reads next";
}

TEST_F(ConsoleWindow, NeverWaitsWhereNoOneWillPressAKey)
{
    const struct {
        DWORD processes;
        bool output_redirected;
        HWND window;
        bool shown;
        const char* catches;
    } cases[] = {
        {2, false, SOME_WINDOW, true, "a wait in cmd.exe, PowerShell or a batch file, which share the console"},
        {0, false, SOME_WINDOW, true, "a wait where the count fails"},
        {1, true, SOME_WINDOW, true, "a wait with standard output redirected"},
        {1, false, SOME_WINDOW, false,
            "a wait in a hidden console: a scheduled task's, or one a program made for this one and does not show"},
        {1, false, nullptr, true, "a wait in a console without a window"},
    };
    const HANDLE file = CreateFileA("NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    read_console_input = read_nothing;
    for (const auto& c : cases) {
        fake_count = c.processes;
        fake_window = c.window;
        fake_shown = c.shown;
        reads = 0;
        FlushConsoleInputBuffer(input);
        // Were it to wait, this key would be flushed, and a key read.
        press_key(input, true);
        if (c.output_redirected)
            SetStdHandle(STD_OUTPUT_HANDLE, file);
        const std::string before = cursor_row(output);
        hold_console_window();
        SetStdHandle(STD_OUTPUT_HANDLE, output);
        EXPECT_EQ(reads, 0) << c.catches;
        EXPECT_EQ(waiting_keys(input), 1) << c.catches;
        EXPECT_EQ(cursor_row(output), before) << c.catches;
    }
    CloseHandle(file);
}
