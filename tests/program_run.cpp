#include "tests/program_run.hpp"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

ScratchDir::ScratchDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zephrin-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        path = pattern;
}

ScratchDir::~ScratchDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void ScratchDir::write(const std::string& name, const std::string& text) const
{
    std::ofstream(path / name, std::ios::binary) << text;
}

void ScratchDir::write_repeated(const std::string& name, const std::string& head, const std::string& chunk, long count,
    const std::string& tail) const
{
    std::ofstream file(path / name, std::ios::binary);
    file << head;
    for (long i = 0; i < count; ++i)
        file << chunk;
    file << tail;
}

std::string ScratchDir::read(const std::string& name) const
{
    std::ostringstream text;
    text << std::ifstream(path / name, std::ios::binary).rdbuf();
    return text.str();
}

namespace {

// The reading end and the end for the child's standard output.
bool open_output(bool on_terminal, int& reader, int& writer)
{
    if (!on_terminal) {
        int ends[2];
        if (pipe(ends) != 0)
            return false;
        reader = ends[0];
        writer = ends[1];
        return true;
    }
    reader = posix_openpt(O_RDWR | O_NOCTTY);
    if (reader < 0 || grantpt(reader) != 0 || unlockpt(reader) != 0)
        return false;
    writer = open(ptsname(reader), O_RDWR | O_NOCTTY);
    return writer >= 0;
}

// Who the program runs as where the tests run as the superuser, whom no
// permission stops: the unprivileged user most systems have.
constexpr uid_t NOBODY = 65534;
bool unprivileged_run = false;

// In the child: gives up the superuser's rights for good.
bool drop_privileges() { return setgroups(0, nullptr) == 0 && setgid(NOBODY) == 0 && setuid(NOBODY) == 0; }

}  // namespace

bool can_run_unprivileged(const ScratchDir& dir)
{
    if (geteuid() != 0)
        return true;
    const pid_t child = fork();
    if (child == 0) {
        // The program and the folders on the way to it must be open to
        // anyone; a build in a private folder is not.
        const bool can = drop_privileges() && access(ZEPHRIN_PROGRAM, X_OK) == 0
            && access(dir.path.parent_path().c_str(), X_OK) == 0;
        _exit(can ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ProgramRun run_program_unprivileged(const ScratchDir& dir, bool owns)
{
    if (geteuid() == 0 && owns) {
        // Only root comes here, for whom giving files away succeeds.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path)) {
            [[maybe_unused]] const int given = lchown(entry.path().c_str(), NOBODY, NOBODY);
        }
        [[maybe_unused]] const int given = lchown(dir.path.c_str(), NOBODY, NOBODY);
    }
    unprivileged_run = geteuid() == 0;
    ProgramRun run = run_program(dir);
    unprivileged_run = false;
    return run;
}

bool runs_natively()
{
    const char* const runner[] = {ZEPHRIN_RUNNER nullptr};
    return runner[0] == nullptr;
}

ProgramRun run_program(const ScratchDir& dir, bool on_terminal, const std::vector<std::string>& arguments, Start start)
{
    int reader = -1;
    int writer = -1;
    int errors[2];
    if (!open_output(on_terminal, reader, writer) || pipe(errors) != 0)
        return {"", -1, 0, 0, 0, ""};
    const auto started = std::chrono::steady_clock::now();
    const auto since_start
        = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count(); };
    const pid_t child = fork();
    if (child == 0) {
        dup2(writer, STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        close(reader);
        close(writer);
        close(errors[0]);
        close(errors[1]);
        if (unprivileged_run && !drop_privileges())
            _exit(126);
        if (start == Start::input_closed)
            close(STDIN_FILENO);
        if (start == Start::one_file) {
            // Descriptors are handed out lowest first, so a limit just
            // above the lowest free one leaves room for one file.
            const int lowest = open("/dev/null", O_RDONLY);
            close(lowest);
            rlimit files{};
            getrlimit(RLIMIT_NOFILE, &files);
            files.rlim_cur = static_cast<rlim_t>(lowest) + 1;
            setrlimit(RLIMIT_NOFILE, &files);
        }
        // A program built for another processor starts through the emulator
        // the tests run under (ZEPHRIN_RUNNER: its words, each followed by a
        // comma; empty for a native build), for the system may have no
        // handler that would hand a foreign program to it.
        std::vector<const char*> command = {ZEPHRIN_RUNNER ZEPHRIN_PROGRAM};
        for (const std::string& argument : arguments)
            command.push_back(argument.c_str());
        command.push_back(nullptr);
        if (chdir(dir.path.c_str()) == 0)
            execvp(command[0], const_cast<char* const*>(command.data()));
        _exit(127);
    }
    close(writer);
    close(errors[1]);
    ProgramRun run{"", -1, 0, 0, 0, ""};
    char buffer[4096];
    for (;;) {
        // A pseudo-terminal reports EIO once the child has closed its end.
        const ssize_t n = ::read(reader, buffer, sizeof buffer);
        if (n <= 0)
            break;
        run.last_output_ms = since_start();
        run.output.append(buffer, static_cast<std::size_t>(n));
    }
    run.ended_ms = since_start();
    close(reader);
    // What the program says there is a few lines, read once its output ends.
    for (;;) {
        const ssize_t n = ::read(errors[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        run.errors.append(buffer, static_cast<std::size_t>(n));
    }
    close(errors[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    run.peak_kib = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
