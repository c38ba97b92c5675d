#pragma once
// fast_float's table of 128-bit powers of five, made at start-up. Stored,
// it would be 10 KB of the 64 KB image that DOS loads of a .COM file; the
// link (com.ld) puts it in storage that the image does not hold instead,
// and start.S fills it in before main.
#include <cstdint>

namespace dos {

// The powers 5^q, q from -342 to 308, as the conversion looks them up.
inline constexpr int LOWEST_POWER_OF_FIVE = -342;
inline constexpr int HIGHEST_POWER_OF_FIVE = 308;
// Two 64-bit words a power: the high half, then the low.
inline constexpr int POWER_OF_FIVE_WORDS = 2 * (HIGHEST_POWER_OF_FIVE - LOWEST_POWER_OF_FIVE + 1);
// Each word in four 16-bit pieces, the lowest first.
inline constexpr int POWER_OF_FIVE_PIECES = 4 * POWER_OF_FIVE_WORDS;

}  // namespace dos

// Writes the table at `table` in pieces that a little-endian machine reads
// as the header's words: start.S calls it with the place the link gave the
// header's table.
extern "C" void dos_make_powers_of_five(std::uint16_t (&table)[dos::POWER_OF_FIVE_PIECES]);
