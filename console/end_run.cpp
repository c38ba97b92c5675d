/*
 * Keeps the run's open files in a fixed table, where a null slot is free, so that ending the run
 * can close what is left.
 */
#include "console/end_run.hpp"
#include "console/console_window.hpp"

#include <cstdlib>

namespace {

std::FILE* open_files[MAX_RUN_FILES];
void (*last_words)();

}  // namespace

std::FILE* open_run_file(const char* name, const char* mode)
{
    for (std::FILE*& slot : open_files) {
        if (slot == nullptr) {
            // A failed open stores null, so the slot stays free.
            slot = std::fopen(name, mode);
            return slot;
        }
    }
    return nullptr;
}

bool close_run_file(std::FILE* file)
{
    // The slot is freed even when fclose fails, so end_run does not close the file again.
    for (std::FILE*& slot : open_files) {
        if (slot == file)
            slot = nullptr;
    }
    return std::fclose(file) == 0;
}

void set_last_words(void (*tell)()) { last_words = tell; }

void end_run(int status)
{
    if (status != 0 && last_words != nullptr) {
        // Said once, even where saying it ends the run again.
        void (*const tell)() = last_words;
        last_words = nullptr;
        // The files are still open here; if this calls end_run, the nested call closes them and
        // exits.
        tell();
    }
    for (std::FILE*& slot : open_files) {
        if (slot != nullptr)
            std::fclose(slot);
        slot = nullptr;
    }
    hold_console_window();
    std::exit(status);
}
