#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "table/numeric.hpp"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

struct NumberCase {
    const char* text;
    double value;
    const char* catches;
};

const NumberCase NUMBER_CASES[] = {
    {"120", 120.0, "plain integers misread"},
    {"7.5", 7.5, "a decimal point ignored"},
    {"1e3", 1000.0, "the exponent ignored"},
    {"1d3", 1000.0, "D not taken as an exponent letter"},
    {"1D+3", 1000.0, "a signed D exponent"},
    {"25E-1", 2.5, "a negative exponent"},
    {"1e", 1.0, "an exponent letter without digits taken as part of the number"},
    {"1e+", 1.0, "an exponent sign without digits taken as part of the number"},
    {"1dx", 1.0, "a D without digits taken as part of the number"},
    {"+.5", 0.5, "a plus sign or a bare fraction rejected"},
    {"5.", 5.0, "a trailing point rejected"},
    {".", 0.0, "a lone point taken as a number"},
    {"-", 0.0, "a lone sign taken as a number"},
    {"+-5", 0.0, "two signs accepted"},
    {"1.2.3", 1.2, "a second point accepted"},
    {" \t\n\v\f\r-2.5x", -2.5, "the six white-space characters not skipped"},
    {"\xA0"
     "5",
        0.0, "a byte beyond the six taken as white space"},
    {"abc", 0.0, "a word worth something"},
    {"", 0.0, "an empty text worth something"},
    {"0x1A", 0.0, "hexadecimal recognised"},
    {"inf", 0.0, "a word for infinity recognised"},
    {"nan", 0.0, "a word for not-a-number recognised"},
    {"1e400", INF, "overflow not mapped to infinity"},
    {"-1e400", -INF, "overflow losing its sign"},
    {"0.000001e-1000", 0.0, "underflow not mapped to zero"},
    {"1e-400", 0.0, "underflow not mapped to zero"},
    {"4e-320", 4e-320, "a denormal flushed to zero"},
    {"0e999999", 0.0, "zero with a huge exponent taken as overflow"},
    {"9007199254740993", 9007199254740992.0, "rounding a halfway integer away from even"},
    {"9007199254740993.0000000001", 9007199254740994.0, "digits past a halfway point ignored"},
    {"1/2", 1.0, "'/', the byte before 0, taken as a digit"},
    {"12:30", 12.0, "':', the byte after 9, taken as a digit"},
};

}  // namespace

TEST(NumericValue, FollowsTheNumberGrammar)
{
    for (const NumberCase& c : NUMBER_CASES)
        EXPECT_EQ(numeric_value(c.text), c.value) << c.text << ": " << c.catches;
    EXPECT_TRUE(std::signbit(numeric_value("-1e-400"))) << "underflow losing its sign";
}

// strtod in the C locale is an independent reference for texts that only
// hold the grammar's own shapes (it reads no D, so that is checked apart).
TEST(NumericValue, MatchesStrtodOnRandomDecimals)
{
    std::mt19937 random(20261221);
    auto digits = [&](int most) {
        std::string s;
        const int count = std::uniform_int_distribution<int>(0, most)(random);
        for (int i = 0; i < count; ++i)
            s += static_cast<char>('0' + random() % 10);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        if (random() % 3 == 0)
            text += random() % 2 ? '-' : '+';
        text += digits(20);
        if (random() % 2) {
            text += '.';
            text += digits(20);
        }
        std::string exponent;
        if (random() % 2) {
            if (random() % 3 == 0)
                exponent += random() % 2 ? '-' : '+';
            exponent += digits(3);
        }
        const double expected = std::strtod((text + (exponent.empty() ? "" : "e" + exponent)).c_str(), nullptr);
        const std::string e_form = text + (exponent.empty() ? "" : "e" + exponent);
        const std::string d_form = text + (exponent.empty() ? "" : "D" + exponent);
        ASSERT_EQ(numeric_value(e_form.c_str()), expected) << e_form;
        ASSERT_EQ(numeric_value(d_form.c_str()), expected) << d_form;
    }
}
