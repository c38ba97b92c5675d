/*
 * Remembers the streams opened through open_run_file in a fixed table, where a null slot is free,
 * so that end_run can close those still open.
 */
#include "console/end_run.hpp"
#include "console/console_window.hpp"

#include <cstdlib>

namespace {

std::FILE* open_files[MAX_RUN_FILES];

}  // namespace

std::FILE* open_run_file(const char* name, const char* mode)
{
    for (std::FILE*& slot : open_files) {
        if (slot == nullptr) {
            slot = std::fopen(name, mode);
            return slot;
        }
    }
    return nullptr;
}

bool close_run_file(std::FILE* file)
{
    for (std::FILE*& slot : open_files) {
        // Forgotten before the fclose, so end_run cannot close it a second time.
        if (slot == file)
            slot = nullptr;
    }
    return std::fclose(file) == 0;
}

void end_run(int status)
{
    for (std::FILE*& slot : open_files) {
        if (slot != nullptr)
            std::fclose(slot);
        slot = nullptr;
    }
    hold_console_window();
    std::exit(status);
}
