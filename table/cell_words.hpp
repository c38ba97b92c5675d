#pragma once
// Cells read and written a machine word at a time.
#include <bit>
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

// std::countr_zero and std::countl_zero of a 64-bit word: 0 to 64. Where the
// machine's words have 32 bits the compiler would call its support library
// for these; counting in the half that decides costs a test and one
// instruction.
inline int trailing_zero_bits(std::uint64_t word)
{
    if constexpr (sizeof(MachineWord) >= sizeof word) {
        return std::countr_zero(word);
    } else {
        const auto low = static_cast<std::uint32_t>(word);
        return low != 0 ? std::countr_zero(low) : 32 + std::countr_zero(static_cast<std::uint32_t>(word >> 32));
    }
}

inline int leading_zero_bits(std::uint64_t word)
{
    if constexpr (sizeof(MachineWord) >= sizeof word) {
        return std::countl_zero(word);
    } else {
        const auto high = static_cast<std::uint32_t>(word >> 32);
        return high != 0 ? std::countl_zero(high) : 32 + std::countl_zero(static_cast<std::uint32_t>(word));
    }
}
