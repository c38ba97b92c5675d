#pragma once
// A file of a test's own, to write and read back through the C library.
//
// Not tmpfile(): Windows' C runtime names its files in one folder from a
// short series, and test programs that run side by side under Wine were
// seen to open one another's, reading rows that another test had written.
// A random name in the test's working folder cannot meet another's.
#include <cstdio>
#include <random>
#include <string>

struct ScratchFile {
    std::string name;
    std::FILE* stream = nullptr;

    ScratchFile()
    {
        std::random_device random;
        name = "zephrin-scratch-" + std::to_string(random()) + "-" + std::to_string(random()) + ".tmp";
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
