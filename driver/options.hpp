#pragma once

// What the command line asks for. A run without arguments is the sort.
enum class Request : unsigned char { run, help, version, check, mistake };

// Reads the command line before anything else is done. For a mistake it
// has already said what was wrong, on one line.
Request read_arguments(int argc, const char* const* argv);

// The usage text, and the version with the licence, on standard output.
void show_help();
void show_version();
