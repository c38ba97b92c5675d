#pragma once
// Runs the built program in a scratch directory of its own, as a user would.
#include <filesystem>
#include <string>

struct ScratchDir {
    std::filesystem::path path;

    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;
};

struct ProgramRun {
    std::string output;  // all that reached standard output
    int status;          // the exit status, or 128 + the signal that ended it
};

// Runs the program in `dir` with standard output on a pipe, or on a
// pseudo-terminal when `on_terminal` is set.
ProgramRun run_program(const ScratchDir& dir, bool on_terminal = false);
