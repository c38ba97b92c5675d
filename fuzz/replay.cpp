// Gives each file named on the command line once to the fuzz target, as
// libFuzzer does when it is handed files, so that the corpus goes through
// the target's checks with any compiler, on any processor. A broken check
// aborts the run.
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE...\n", argv[0]);
        return 2;
    }
    LLVMFuzzerInitialize(&argc, &argv);
    for (int i = 1; i < argc; ++i) {
        std::FILE* file = std::fopen(argv[i], "rb");
        if (file == nullptr) {
            std::fprintf(stderr, "%s cannot be opened\n", argv[i]);
            return 2;
        }
        std::vector<std::uint8_t> data;
        for (int c = std::getc(file); c != EOF; c = std::getc(file))
            data.push_back(static_cast<std::uint8_t>(c));
        const bool read = std::ferror(file) == 0;
        std::fclose(file);
        if (!read) {
            std::fprintf(stderr, "%s could not be read\n", argv[i]);
            return 2;
        }
        // Standard output is the fuzz target's, sent to /dev/null.
        std::fprintf(stderr, "%s: %zu bytes\n", argv[i], data.size());
        LLVMFuzzerTestOneInput(data.data(), data.size());
    }
    return 0;
}
