#pragma once
// The command line as DOS gives it: the text after the program's name, at
// most 127 characters, in the program segment prefix.

namespace dos {

// The words the program is given room for; one more already makes a
// command line that it refuses.
inline constexpr int MAX_WORDS = 2;
// Room for a word and its terminator. No option is longer, so a word cut
// to fit cannot be taken for one.
inline constexpr int WORD_ROOM = 16;

struct CommandWords {
    char text[MAX_WORDS][WORD_ROOM];
    // The program's name, then each word: argv as main takes it.
    char* argv[MAX_WORDS + 2];
};

// Splits `tail`, `length` characters, at spaces and tabs into `words`, and
// returns argc: 1 + the number of words, but at most 1 + MAX_WORDS + 1, so
// that a line with more words than there is room for is still seen to have
// too many.
int split_command_tail(const char* tail, int length, CommandWords& words);

}  // namespace dos
