// FPU.COM: ends with status 1 unless the start-up code left the x87
// rounding to nearest at double precision. DOSBox computes in doubles
// whatever the control word says, so only the word itself shows there that
// a real x87 would round each product once, as the host does.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint16_t PRECISION_AND_ROUNDING = 0x0F00;
constexpr std::uint16_t DOUBLE_TO_NEAREST = 0x0200;

}  // namespace

int main()
{
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control));
    std::printf("x87 control word %d\n", static_cast<int>(control));
    std::exit((control & PRECISION_AND_ROUNDING) == DOUBLE_TO_NEAREST ? 0 : 1);
}
