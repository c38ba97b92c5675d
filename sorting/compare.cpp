#include "sorting/sort.hpp"

#include <bit>

#include "table/cell_words.hpp"

namespace {

// Fold by hand, not with tolower(): tolower() depends on the locale and
// would fold bytes above 0x7F too. Bytes are taken as signed on purpose,
// whatever the signedness of char here: 0x80 and up order before every ASCII
// byte, as they always have in these reports.
int folded(char c)
{
    const int value = static_cast<signed char>(c);  // NOLINT(bugprone-signed-char-misuse,cert-str34-c)
    return value >= 'A' && value <= 'Z' ? value + ('a' - 'A') : value;
}

// The answer at the first place where the texts differ once folded, or
// where `a` ends: where either ends, the shorter one orders first, even
// before a byte from 0x80 up.
int order_at(char a, char b)
{
    if (a == '\0' || b == '\0')
        return a == b ? 0 : a == '\0' ? -1 : 1;
    return folded(a) - folded(b);
}

// A word of the texts is looked at as lanes of one byte each. Every step
// below keeps each lane's result within its own byte, carrying into no
// other, unless it says otherwise.
constexpr MachineWord LANES = ~MachineWord{0} / 0xFF;  // 0x01 in every lane
constexpr MachineWord TOPS = LANES * 0x80;
constexpr MachineWord LOW_BITS = LANES * 0x7F;
constexpr int WORD = sizeof(MachineWord);

// Marks the first lane of `word`, in the text's order, that holds zero: its
// top bit is set, and no lane before it has a bit set; lanes after it may
// have. With no zero lane, no bit is set. Subtracting 1 from every lane borrows out of a zero lane into the
// next more significant one, which comes after it where the first byte is
// the least significant; where it is the most significant, the exact test
// is needed.
MachineWord zero_lanes(MachineWord word)
{
    if constexpr (std::endian::native == std::endian::big)
        return ~(((word & LOW_BITS) + LOW_BITS) | word) & TOPS;
    else
        return (word - LANES) & ~word & TOPS;
}

// The word with A to Z turned to a to z, as folded() does. A lane below
// 0x80 gets its top bit from adding 0x3F when it is 'A' or above, and from
// adding 0x25 when it is above 'Z'; an upper-case letter is the one with
// only the first, and its fold is the bit 0x20 that it lacks.
MachineWord fold_lanes(MachineWord word)
{
    const MachineWord low = word & LOW_BITS;
    const MachineWord from_a = low + LANES * (0x80 - 'A');
    const MachineWord past_z = low + LANES * (0x80 - 'Z' - 1);
    const MachineWord upper = from_a & ~past_z & ~word & TOPS;
    return word | (upper >> 2);
}

// The place, 0 to WORD - 1 in the text, of the first lane of `marks` that
// has any bit set.
int first_lane(MachineWord marks)
{
    if constexpr (std::endian::native == std::endian::big)
        return std::countl_zero(marks) / 8;
    else
        return std::countr_zero(marks) / 8;
}

// Compares the cells from byte `at` on, which begins a word, a word at a
// time, the last one ending at the end of the cells, where the one before
// it has already covered the bytes it repeats: nothing outside the cells is
// read. The first lane where the words differ, or where `a` ends, is where
// a byte-at-a-time loop would stop, and the answer is its answer there;
// nothing after that lane counts, so the bytes after either text's end never
// do. Cells without a terminator that agree in every byte are equal.
//
// Compared as they are, words differ in the case of a letter too. Where
// that is all, the comparison goes on from that word with the words folded,
// which costs more and is needed less: most neighbouring keys share their
// case where they share a beginning.
template <bool FOLDED> int compare_from(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE], int at);

// Kept out of line, so that the plain comparison needs no more registers
// than its own few.
[[gnu::noinline]] int compare_folded(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE], int at)
{
    return compare_from<true>(a, b, at);
}

template <bool FOLDED> int compare_from(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE], int at)
{
    constexpr int LAST = CELL_SIZE - WORD;
    static_assert(LAST > 0);
    for (;; at = at + WORD < LAST ? at + WORD : LAST) {
        auto x = load_word<MachineWord>(a + at);
        auto y = load_word<MachineWord>(b + at);
        const MachineWord ends = zero_lanes(x);
        if constexpr (FOLDED) {
            x = fold_lanes(x);
            y = fold_lanes(y);
        }
        const MachineWord stops = (x ^ y) | ends;
        if (stops != 0) {
            const int i = at + first_lane(stops);
            const int order = order_at(a[i], b[i]);
            if (FOLDED || order != 0 || a[i] == '\0')
                return order;
            return compare_folded(a, b, at);
        }
        if (at == LAST)
            return 0;
    }
}

}  // namespace

int compare_text(const char (&a)[CELL_SIZE], const char (&b)[CELL_SIZE]) { return compare_from<false>(a, b, 0); }
