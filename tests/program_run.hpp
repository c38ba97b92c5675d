#pragma once
// Runs the built program in a scratch directory of its own, as a user would.
#include <filesystem>
#include <string>
#include <vector>

// What every run shows first: the banner line and an empty line.
inline const std::string BANNER = "MULTI-COLUMN SORTING\n\n";

struct ScratchDir {
    std::filesystem::path path;

    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void write(const std::string& name, const std::string& text) const;
    // Writes `head`, then `count` copies of `chunk`, then `tail`, without
    // holding the whole text in memory.
    void write_repeated(const std::string& name, const std::string& head, const std::string& chunk, long count,
        const std::string& tail) const;
    std::string read(const std::string& name) const;
};

struct ProgramRun {
    std::string output;  // all that reached standard output
    int status;  // the exit status, or 128 + the signal that ended it
    long peak_kib;  // the most memory the program held at once
    // Milliseconds from just before the program started to the arrival of
    // the last of its output, and to the end of its output (its exit).
    double last_output_ms;
    double ended_ms;
    std::string errors;  // all that reached standard error
};

// What the program starts with beside its output: the descriptors it
// inherits, room for only one file beside them, as DOS's runtime allows, or
// standard input closed, as a job started without one has it.
enum class Start { as_usual, one_file, input_closed };

// Runs the program in `dir` with standard output on a pipe, or on a
// pseudo-terminal when `on_terminal` is set, and with `arguments`.
ProgramRun run_program(const ScratchDir& dir, bool on_terminal = false, const std::vector<std::string>& arguments = {},
    Start start = Start::as_usual);

// Runs the program as run_program does, but where the tests run as the
// superuser, as an unprivileged user that owns `dir` and what it holds (or,
// without `owns`, nothing of it), so that permissions stop it as they stop
// a user. can_run_unprivileged says whether that user may reach the program
// and `dir`.
bool can_run_unprivileged(const ScratchDir& dir);
ProgramRun run_program_unprivileged(const ScratchDir& dir, bool owns = true);

// Whether the program runs as it is, not through an emulator (which needs
// files of its own).
bool runs_natively();
