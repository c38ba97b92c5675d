#pragma once
// A file of a test's own, to write and read back through the C library.
//
// Not tmpfile(): Windows' C runtime names its files in one folder from a
// short series, and test programs that run side by side under Wine were
// seen to open one another's, reading rows that another test had written.
// A random name cannot meet another's. It stands in the system's folder for
// temporary files, never where the tests happen to be started: a file left
// by a test killed midway must not land in the source tree.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

struct ScratchFile {
    std::string name;
    std::FILE* stream = nullptr;

    ScratchFile()
    {
        std::random_device random;
        const std::string leaf
            = "zephrin-scratch-" + std::to_string(random()) + "-" + std::to_string(random()) + ".tmp";
        name = (std::filesystem::temp_directory_path() / leaf).string();
        stream = std::fopen(name.c_str(), "w+b");
    }
    ~ScratchFile()
    {
        if (stream != nullptr)
            std::fclose(stream);
        std::remove(name.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
};
