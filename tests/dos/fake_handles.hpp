#pragma once
// Files in memory in place of DOS's, for the runtime's host-side tests.
#include <map>
#include <string>

struct FakeDisk {
    std::map<std::string, std::string> files;  // by name, their bytes
    std::string standard_output;  // what went to handle 1
    unsigned space = 1u << 20;  // bytes a file may grow to before the disk is full
    unsigned read_size = 1u << 20;  // the most one read gives back, to split reads
    bool fail_reads = false;
};

// The disk the fake handles work on; each test starts from an empty one.
FakeDisk& fake_disk();
void reset_fake_disk();
// How many handles the program holds open, the standard ones apart.
int open_fake_handles();
