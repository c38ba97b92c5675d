// trunc() from the bits of the double, since the program's one use of it
// must not depend on the x87's rounding mode.
#include <cstdint>

extern "C" double trunc(double value)
{
    std::uint64_t bits = 0;
    __builtin_memcpy(&bits, &value, sizeof bits);
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
    // From 2^52 up every double is whole; infinities and NaNs stay too.
    if (exponent >= 52)
        return value;
    if (exponent < 0)
        bits &= std::uint64_t{1} << 63;  // a zero of the same sign
    else
        bits &= ~((std::uint64_t{1} << (52 - exponent)) - 1);
    __builtin_memcpy(&value, &bits, sizeof bits);
    return value;
}
