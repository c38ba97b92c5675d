#pragma once
// Cells read and written a machine word at a time.
#include <cstdint>
#include <type_traits>

// The widest unsigned integer that the machine adds and compares in one
// register: 64 bits where pointers have 64, else 32. On the DOS build's 386
// a 64-bit word would take two registers and a call for every bit count.
using MachineWord = std::conditional_t<sizeof(void*) >= 8, std::uint64_t, std::uint32_t>;

// The sizeof(Word) bytes at `p` as a `Word` of the machine's byte order.
// The builtin, because the DOS build is freestanding: there std::memcpy is a
// call to a byte loop, never a single load.
template <typename Word> Word load_word(const char* p)
{
    Word word = 0;
    __builtin_memcpy(&word, p, sizeof word);
    return word;
}

// Writes `word` to the sizeof(Word) bytes at `p`.
template <typename Word> void store_word(char* p, Word word) { __builtin_memcpy(p, &word, sizeof word); }
