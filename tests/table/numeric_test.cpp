/*
 * Tests the conversion of text to double, numeric_value, and the ordering of two text cells,
 * compare_numbers, which must agree with the order of the doubles that the texts stand for. Tables
 * hold hand-picked texts with the mistake that a failing row points to, and loops with fixed seeds
 * add random ones. A pair goes through compared, which copies both texts into fixed-size cells,
 * and the result is held against reference_order, whose values come from strtod and not from the
 * code under test. The readers behind the comparison are also called directly, to check which
 * texts they accept: a refused text takes a slower way, while one accepted wrongly would be
 * misordered.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "table/numeric.hpp"
#include "table/numeric_order.hpp"

namespace {

// Serves both as the expected value of texts that overflow and as the direction handed to
// nextafter when a neighbouring value is wanted.
constexpr double INF = std::numeric_limits<double>::infinity();

// One text and the double it must convert to. The value is compared exactly, with no tolerance,
// because the conversion has to round correctly to the last bit.
struct NumberCase {
    const char* text;
    double value;
    // Printed when the row fails, so it names the mistake that the row would reveal and not the
    // right behaviour.
    const char* catches;
};

// The halfway rows rest on 2^53 = 9007199254740992, above which doubles are two apart:
// 9007199254740993 lies midway between ...992 and ...994 and goes to the even ...992, while one
// more digit far behind the point tips it up to ...994. The byte 0xA0 and the digit 5 stand in two
// literals because a hexadecimal escape would otherwise take the 5 as part of itself.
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
    {"8501280680455709e5", 8501280680455709e5, "a product rounded to the x87's 64 bits, then again to 53"},
    {"1/2", 1.0, "'/', the byte before 0, taken as a digit"},
    {"12:30", 12.0, "':', the byte after 9, taken as a digit"},
    {"1e/5", 1.0, "'/', the byte before 0, taken as an exponent digit"},
    {":.5", 0.0, "':', the byte after 9, taken as a number's first digit"},
    {"123456789F2", 123456789.0, "'F' taken as an exponent letter where more digits than are kept are read"},
    {"123456789f2", 123456789.0, "'f', the letter after e, taken as an exponent letter"},
    {"--3.000000000000000000", 0.0, "a sign before a sign, in a text read whole, passed over"},
    {"+-3.000000000000000000", 0.0, "a minus after a plus, in a text read whole, passed over"},
};

}  // namespace

// Runs the table with EXPECT, so one wrong row does not hide the rows after it.
TEST(NumericValue, FollowsTheNumberGrammar)
{
    for (const NumberCase& c : NUMBER_CASES)
        EXPECT_EQ(numeric_value(c.text), c.value) << c.text << ": " << c.catches;
    // The sign needs its own check, since -0.0 == 0.0 holds and EXPECT_EQ in the loop above would
    // accept a zero of either sign.
    EXPECT_TRUE(std::signbit(numeric_value("-1e-400"))) << "underflow losing its sign";
}

// strtod in the C locale is an independent reference for texts that only
// hold the grammar's own shapes (it reads no D, so that is checked apart).
TEST(NumericValue, MatchesStrtodOnRandomDecimals)
{
    // The fixed seed makes a failure repeatable: a rerun of the same build draws the same texts in
    // the same order. Adding or removing a draw anywhere in the loop changes the texts that follow
    // it.
    std::mt19937 random(20261221);
    // Gives from none up to `most` digits, both ends included. The empty result matters: it yields
    // texts such as ".5", "5.", "." or a lone sign, which the grammar has to settle too.
    auto digits = [&](int most) {
        std::string s;
        const int count = std::uniform_int_distribution<int>(0, most)(random);
        for (int i = 0; i < count; ++i)
            s += static_cast<char>('0' + random() % 10);
        return s;
    };
    // The pieces are drawn one by one in the order of the grammar: sign, digits, point with
    // digits, exponent. Any of them may be absent.
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        if (random() % 3 == 0)
            text += random() % 2 ? '-' : '+';
        text += digits(20);
        if (random() % 2) {
            text += '.';
            text += digits(20);
        }
        // Kept apart from the mantissa, and without its letter, because the same number is written
        // twice below, once with e and once with D. It can be a bare sign when no digits are
        // drawn, which gives "5e+", worth 5.
        std::string exponent;
        if (random() % 2) {
            if (random() % 3 == 0)
                exponent += random() % 2 ? '-' : '+';
            exponent += digits(3);
        }
        // strtod always gets the e form, as it would stop at a D and lose the exponent. Where no
        // number can be read it returns 0, which is also what the grammar gives such a text.
        const double expected = std::strtod((text + (exponent.empty() ? "" : "e" + exponent)).c_str(), nullptr);
        const std::string e_form = text + (exponent.empty() ? "" : "e" + exponent);
        // With the exponent "-2" after "7.5" the two forms are "7.5e-2" and "7.5D-2", and both
        // must give the one expected double.
        const std::string d_form = text + (exponent.empty() ? "" : "D" + exponent);
        // ASSERT ends the test at the first mismatch, so that a broken conversion does not print
        // thousands of lines.
        ASSERT_EQ(numeric_value(e_form.c_str()), expected) << e_form;
        ASSERT_EQ(numeric_value(d_form.c_str()), expected) << d_form;
    }
}

namespace {

// A text in an array of exactly CELL_SIZE bytes, the form in which the comparison takes its keys.
// The readers may look at bytes beyond the terminator but not beyond the array, so a plain string
// literal, which can be shorter, would not do as an argument.
struct Cell {
    char text[CELL_SIZE];
};

// Builds a terminated cell from a text. A text that is too long fails the running test but still
// gives a usable cell holding its first bytes.
Cell cell_of(const std::string& text)
{
    // The empty braces zero the whole array, which supplies the terminator and makes the bytes
    // after it the same in every new cell. Tests that want other bytes there write them
    // afterwards.
    Cell cell{};
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns a Cell.
    EXPECT_LT(text.size(), sizeof cell.text) << text;
    // The copy stops one byte short of the array's end whatever the text's length, so the last
    // byte stays zero even after the check above has failed.
    std::memcpy(cell.text, text.data(), std::min(text.size(), sizeof cell.text - 1));
    return cell;
}

// Orders two texts through fresh cells. The inputs are ordinary strings, so callers need not think
// about padding, but their length must stay below CELL_SIZE.
int compared(const std::string& x, const std::string& y)
{
    const Cell a = cell_of(x);
    const Cell b = cell_of(y);
    // The tests rely on the sign of the result and not on its size, so it is brought to -1, 0 or
    // 1, the values that the tables and reference_order use.
    return std::clamp(compare_numbers(a.text, b.text), -1, 1);
}

// An independent reading of the grammar: the number's extent found here by
// its rules, and its value from the C library's strtod, which rounds
// correctly and gives an infinity or a zero out of range. Cut at its extent,
// the text holds nothing that strtod reads beyond the grammar (a hexadecimal
// prefix, a word for infinity). Not from_chars: not every C++ library has
// it for double.
double reference_value(const std::string& text)
{
    std::size_t i = 0;
    // The range from '\t' to '\r' holds five neighbouring codes, tab, line feed, vertical tab,
    // form feed and carriage return; with the blank these are the grammar's six white-space
    // characters. A byte such as 0xA0 is outside the range whether char is signed or not.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    // The sign is noted and then stepped over, so strtod sees only digits. At most one sign is
    // passed: for "+-5" the rest is "-5", which does not begin with a digit, and the result is 0.
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::string rest = text.substr(i);
    // The bound is tested before the byte is read, so the callers below may ask about places at or
    // past the end and simply get false.
    const auto digit = [&](std::size_t at) { return at < rest.size() && rest[at] >= '0' && rest[at] <= '9'; };
    // A number starts with a digit, or with a point that has a digit right after it. Words, "."
    // and ". 5" end here with 0, and so do "inf" and "nan", which strtod would have read.
    if (!digit(0) && !(rest.size() > 1 && rest[0] == '.' && digit(1)))
        return 0.0;
    // Counts the bytes of `rest` that belong to the number. It moves only over bytes known to be
    // part of it, so everything from `end` on can be cut away.
    std::size_t end = 0;
    while (digit(end))
        ++end;
    // The point belongs to the number even without digits after it, so "12.e5" goes on to its
    // exponent. A second point is met with `end` already past the first and stops the number:
    // "1.2.3" is cut to "1.2".
    if (end < rest.size() && rest[end] == '.') {
        ++end;
        while (digit(end))
            ++end;
    }
    const auto exponent_letter = [&](std::size_t at) {
        return at < rest.size() && (rest[at] == 'e' || rest[at] == 'E' || rest[at] == 'd' || rest[at] == 'D');
    };
    if (exponent_letter(end)) {
        // Is 1 when a plus or minus follows the letter and 0 otherwise, so that the first exponent
        // digit is expected at end + 1 + sign.
        const std::size_t sign = end + 1 < rest.size() && (rest[end + 1] == '+' || rest[end + 1] == '-') ? 1 : 0;
        // The letter and sign count only if a digit follows them. In "1e+" the place asked about
        // is 3, past the end, so `end` stays 1 and the text is cut to "1".
        if (digit(end + 1 + sign)) {
            // strtod knows no D exponent, so the letter is rewritten. For "1D+3", `end` is 1 and
            // `sign` is 1: the letter becomes e, `end` moves to 3 and over the digit to 4, and
            // strtod reads "1e+3", which is 1000.
            rest[end] = 'e';
            end += 1 + sign;
            while (digit(end))
                ++end;
        }
    }
    // The cut must come before strtod, which accepts more than the grammar. "0x1A" has been
    // measured as one digit, so it is left as "0" and is not read as hexadecimal.
    rest.resize(end);
    const double value = std::strtod(rest.c_str(), nullptr);
    // Negating after the conversion gives the same double as converting with the sign, because
    // rounding to nearest treats both signs alike.
    return negative ? -value : value;
}

// Gives the expected order from two independently read doubles. The two tests instead of a
// subtraction give 0 for two infinities of one sign, whose difference would be not-a-number, and 0
// for zeros of different signs.
int reference_order(const std::string& x, const std::string& y)
{
    const double a = reference_value(x);
    const double b = reference_value(y);
    return (a > b) - (a < b);
}

// A pair with its expected order, shared by the table of hard pairs and by the one of short keys.
struct PairCase {
    const char* x;
    const char* y;
    // The sign of x against y after both have been rounded to double, not as decimals: "0.1" and
    // "0.10000000000000001" have order 0 because they round to one double.
    int order;
    const char* catches;
};

// An example of how close the rows go: near 12400000 doubles are about 1.9e-9 apart, so
// 12399999.999999999999, only 1e-12 below, is the same double although none of its first eight
// digits after "12" match. Rows of this kind fail if leading digits that differ are taken as proof
// that the values differ. A new row has to fit into a cell, sign and exponent included.
const PairCase PAIR_CASES[] = {
    {"7.5", "7.50", 0, "a trailing zero taken as a digit of value"},
    {"7.5", "75e-1", 0, "an exponent not moving the point"},
    {"7.5", "0.75D1", 0, "a leading zero or a D exponent misplacing the point"},
    {"7.5", "+7.5", 0, "a plus sign changing the value"},
    {" \t7.5", "7.5000000000000000000000000", 0, "zeros past the kept digits taken for dropped digits"},
    {"000123.4500", "123.45", 0, "leading zeros counted as significant"},
    {"0.000001234", "1.234e-6", 0, "zeros after the point not lowering the order"},
    {"0.1", "0.10000000000000001", 0, "texts of one double ordered as decimals"},
    {"0.1", "0.10000000000000002", -1, "17 digits reaching the next double ignored"},
    {"1.0000000000000002", "1", 1, "the double after 1 taken as 1"},
    {"1.00000000000000010", "1.00000000000000011", 0, "two texts within one rounding interval told apart"},
    {"1.000000000000000111022", "1.000000000000000111023", -1, "texts either side of a halfway point, 22 digits"},
    {"1.000000000000000222044605", "1.000000000000000222044604", 0, "25 digits of one double told apart"},
    {"1.000000000000000111022302", "1.000000000000000111022303", -1, "texts either side of a halfway point, 25 digits"},
    {"9007199254740993", "9007199254740992.9999", 0, "a halfway point not rounded to even"},
    {"9007199254740993", "9007199254740993.0001", -1, "a halfway point and the text just above it, 20th digit"},
    {"9007199254740992.9999999999", "9007199254740993.000000001", -1, "halfway neighbours written with 26 digits"},
    {"9.9999999999999999e5", "1e6", 0, "a value rounding up into the next power of ten"},
    {"9.99999999e5", "1e6", -1, "a value just below a power of ten taken as equal to it"},
    {"99999999.99", "100000000", -1, "eight nines and dropped digits against the next power of ten"},
    {"1.23456789", "1.23456788", 1, "a difference past the eighth digit lost"},
    {"1.23456781", "1.2345679", -1, "a difference in the eighth digit beside dropped digits lost"},
    {"1.2345678999999999999", "1.2345679", 0, "eight-digit neighbours with dropped digits taken as ordered"},
    {"0.29999999999999999", "0.3", 0, "0.3 written with 17 digits, the kept ones ending in nines, taken as below it"},
    {"1.2399999999999999999", "1.24", 0, "kept digits ending in nines, read in place, taken as below the next number"},
    {"12345678901234567890123456789", "12345678901234567890123456788", 0, "29 digits of one double told apart"},
    {"-0", "0", 0, "zeros of two signs ordered"},
    {"-0.0", "0e999999", 0, "a zero with a huge exponent taken as overflow"},
    {"-1e-400", "1e-400", 0, "underflows to zeros of two signs ordered"},
    {"4e-320", "4.0000000001e-320", 0, "denormals read with more precision than they have"},
    {"4e-320", "5e-320", -1, "denormals taken as zero"},
    {"2.2250738585072011e-308", "2.2250738585072014e-308", -1, "the last denormal and the first normal double"},
    {"1e-310", "0", 1, "a denormal taken as zero"},
    {"1e400", "2e400", 0, "two overflows to infinity ordered"},
    {"2e308", "3e308", 0, "overflows just past the largest double ordered"},
    {"-1e400", "-5e309", 0, "two overflows to minus infinity ordered"},
    {"1e400", "-1e400", 1, "infinities of two signs taken as equal"},
    {"1.7976931348623157e308", "1.7976931348623158e308", 0, "texts of the largest double told apart"},
    {"1.7976931348623159e308", "1e400", 0, "a text rounding to infinity taken as finite"},
    {"1.7976931348623157e308", "1e400", -1, "the largest double taken as infinity"},
    {"abc", "", 0, "a word and an empty text worth different"},
    {"abc", "-0.0", 0, "a word not worth zero"},
    {"x", "1e-300", -1, "a word worth more than a small number"},
    {"", "-1e-300", 1, "an empty text worth less than a small negative number"},
    {"-5", "3", -1, "the sign ignored"},
    {"-5", "-3", -1, "negative magnitudes not reversed"},
    {"-1e-300", "-1e-301", -1, "negative magnitudes of different orders not reversed"},
    {"1.2.3", "1.2", 0, "a second point read"},
    {"1e", "1", 0, "an exponent letter without digits read as an exponent"},
    {"5.", "5", 0, "a trailing point misread"},
    {".5", "0.5", 0, "a bare fraction misread"},
    {"1e0000000000000000002", "100", 0, "an exponent longer than a word misread"},
    {"1d3", "1000", 0, "a D exponent ignored"},
    {"1.5e+05", "150000", 0, "a two-digit exponent misread"},
    {"1.5E-05", "0.000015", 0, "the sign of a two-digit exponent ignored"},
    {"1.5d-05", "1.5e-5", 0, "a two-digit D exponent misread"},
    {"1.5e+050", "1.5e50", 0, "a third exponent digit ignored"},
    {"1.5e+5", "150000", 0, "a one-digit exponent misread"},
    {"1.5e,05", "1.5", 0, "the byte between the signs taken as a sign"},
    {"1.5e)05", "1.5", 0, "the byte two before + taken as a sign"},
    {"1.5e/05", "1.5", 0, "the byte two after - taken as a sign"},
    {"1.5f+05", "1.5", 0, "a letter beside E taken as an exponent letter"},
    {"1.5e0000000000000000002", "150", 0, "a long exponent read in place misread"},
    {"1.5e99999999999999999999", "1e400", 0, "an exponent past the cap growing out of its type"},
    {"-1.5e-99999999999999999999", "0", 0, "a vast negative exponent taken as large"},
    {"-1.2345678901234567890123e+05", "-123456.78901234567890123", 0, "the exponent at the end of a full cell misread"},
    {"1.234567890123456789012345e+0", "1.234567890123456789012345", 0, "a fraction longer than three words misread"},
    {"1.2345678901234567890123456e5", "123456.78901234567890123456", 0, "the exponent after 25 fraction digits lost"},
    {"12 apples", "12", 0, "text after the number read"},
    // Where words have 32 bits the digit tests and bit counts work on
    // halves: digits and ends in either half, and runs across the middle.
    {"1", "0", 1, "a lone digit worth nothing"},
    {"1073667", "0", 1, "seven digits worth nothing"},
    {"3583", "358393", -1, "digits in the second half of a word dropped"},
    {"3D4", "30000", 0, "a D exponent after one digit misread"},
    {"25.00", "25", 0, "zeros after the point taken as digits of value"},
    {"47.3109", "47.310899999999997", 0, "17 digits of one double, read in place, ordered as decimals"},
    {"4.999999999999999999", "5", 0, "a run of nines rounding up to the next integer ordered below it"},
    {"+8999999999999999.8", "9e+15", 0, "sixteen digits and a fraction rounding up to 9e15 ordered below it"},
    {"1.:345678901234567890123e+45", "1.92345678901234567890123e+45", -1,
        "':', the byte after 9, taken as a digit in a fraction read in place"},
    {"1234567:9", "12345678", -1, "':' taken as a digit in the second half of a word"},
    {"1234/6789", "1234", 0, "'/' taken as a digit in the second half of a word"},
    {"123456789f2", "123456789", 0, "'f' taken as an exponent letter"},
    {"1234.5678901234", "1.2345678901234e3", 0, "the point among the kept digits of a plain number kept"},
    {"-123456789012.5", "-1.234567890125e11", 0, "the point past the kept digits of a plain number misplaced"},
    {"12.e5", "1200000", 0, "a point with no digits after it hiding the exponent"},
    {"1234567890123456789012345e+01", "1.234567890123456789012345e25", 0,
        "the exponent at the end of a full cell of digits misread"},
    {"-1234567890123.45678901234567", "-1234567890123.45678901234568", 0, "29 characters of one double told apart"},
    // Long plain numbers and numbers with a point after the first digit are
    // compared by their first eight digits where they stand: pairs that
    // those digits do not settle, and texts that only look like such numbers.
    {"123456789012", "123456789013", -1, "a difference past the eighth digit of a long plain number lost"},
    {"-123456789012.5", "-123456789012.4", -1, "negative long plain numbers that share eight digits not reversed"},
    {"1234567890123456789012345678", "1234567890123456789012345679", 0, "28 digits of one double told apart"},
    {"12399999.999999999999", "12400000", 0,
        "a long plain number rounding up to the next eight digits ordered below it"},
    {"12399999.999999999999", "12400000.000000000001", 0, "next eight digits, both with more, told apart"},
    {"12345678.9999999999999", "12345679", 0, "eight digits with the same first four and next last four told apart"},
    {"99999999999999999.9", "100000000000000000", 0, "eight nines rounding up into the next order ordered below it"},
    {"9.9999999999999999999e+05", "1.0000000000000000000e+06", 0,
        "eight nines and an exponent rounding up into the next order ordered below it"},
    {"1.9999999999999999999e+05", "2.0000000000000000000e+05", 0, "a carry into the first digit before the point lost"},
    {"1.2345678901e+05", "1.2345678902e+05", -1, "a difference past the eighth digit beside an exponent lost"},
    {"1.5e+05", "1.5000001e+05", -1, "a fraction shorter than seven digits read as seven"},
    {"1.5e+05", "1.50e+05", 0, "fractions shorter than seven digits compared where they stand"},
    {"1.2345678f+05", "1.2345678d+00", 0, "a letter beside D taken for an exponent's where the digits stand"},
    {"1.500000e+05", "1.5000000e+05", 0, "a fraction of six digits compared where it stands as one of seven"},
    {"-1.9999999e+05", "-2.0000000e+05", 1, "the first digit of a signed number with an exponent lost"},
    {"1.23456789e+050", "9.23456789e+05", 1, "a third exponent digit after a long fraction ignored"},
    {"9.23456789E-05", "1.23456789e+05", -1, "the sign of the exponent after a long fraction ignored"},
    {"1.2345678e+10", "92345678901", -1, "an exponent's first digit worth more than ten, beside digits in place"},
    {"1.2345678e+10", "9234567890.1", 1, "an exponent's first digit worth less than ten, beside digits in place"},
    {"12345678e2", "1234567800", 0, "an exponent after a long plain number ignored"},
    {"12345678.5d-1", "1234567.85", 0, "a D exponent after a long plain decimal ignored"},
    {"92345678.5", "12345678e5", -1, "an exponent taken for a point where the texts differ only there"},
    {"012345678", "12345678", 0, "a leading zero taken as a digit of the order"},
    {"123456789", "12345678.9", 1, "numbers of two orders ordered by their digits"},
    {"-1.2345678e+05", "9.2345678e+05", -1, "long numbers of two signs compared by their digits"},
    {"12345678", "-abc", 1, "a text worth nothing after a minus sign taken as negative"},
    {"-12345678", "+abc", -1, "a text worth nothing after a plus sign taken as positive"},
    {"-12345678", " -99999999999", 1, "a minus sign after white space taken as no sign"},
    {"12345678", " 99999999999", -1, "white space before a number taken as no number"},
    {"1.0000000000000001268557e+300", "1.0000000000000002755573e+300", -1,
        "texts of one head and a three-digit exponent, each just past a midpoint, taken as one double"},
    {"-1.000000000000000126856e+300", "-1.000000000000000475557e+300", 1,
        "negative texts of one head and a three-digit exponent not reversed"},
    {"1.2345678901e+300", "1.2345678901e+299", 1, "three-digit exponents after one head taken as one"},
    {"1.00000000000000010e-300", "1.0000000000000001e-300", 0, "texts of one head and one value told apart"},
    {"1.7976931348623158e+308", "1.7976931348623159e+308", -1,
        "texts of one head either side of the infinity's midpoint taken as one double"},
};

}  // namespace

// Checks the expected order itself before using it, so that a mistyped row is reported as such and
// not mistaken for a wrong comparison.
TEST(CompareNumbers, OrdersAdversarialPairsAsTheirDoubles)
{
    for (const PairCase& c : PAIR_CASES) {
        EXPECT_EQ(reference_order(c.x, c.y), c.order) << c.x << " vs " << c.y << ": the table itself is wrong";
        EXPECT_EQ(compared(c.x, c.y), c.order) << c.x << " vs " << c.y << ": " << c.catches;
        // The swapped pair must give the opposite order. This is worth its own check because a row
        // often pairs two different shapes, and swapping lets each of them be the first key.
        EXPECT_EQ(compared(c.y, c.x), -c.order) << c.y << " vs " << c.x << ": " << c.catches << ", reversed";
    }
}

// The shapes compared where they stand, with their order and first eight
// digits, and texts that only look like them, which are read in full. A
// shape missed is only slower; a text taken for one is misordered.
TEST(CompareNumbers, ReadsTheCommonestLongShapesInPlace)
{
    // Lists texts with what read_in_place must report for them. The rows near a limit come as
    // neighbours on both sides of it: "12345678" is taken and "1234567" is not, seven digits after
    // the point are enough and six are not.
    const struct {
        const char* text;
        // The power of ten that belongs to the digits written as 0.ddd: 1.2345678e+05 is
        // 0.12345678 times 10^6, hence 6, and 9.87e-07 is 0.987 times 10^-6, hence -6. No accepted
        // row has a true order of 0, which leaves 0 free as the mark for refusal.
        int order;  // 0: not read in place
        // The first eight significant digits without sign or point, empty in rows that are
        // refused, where it is not looked at.
        const char* head;
        const char* catches;
    } cases[] = {
        {"12345678", 8, "12345678", "eight digits missed"},
        {"-123456789012.5", 12, "12345678", "a sign, a point or digits past the eighth missed"},
        {"+98765432.1", 8, "98765432", "a plus sign missed"},
        {"1.2345678e+05", 6, "12345678", "seven digits after the point missed"},
        {"-9.8765432109876E-07", -6, "98765432", "a negative exponent or a capital letter misread"},
        {"+1.2345678D+05", 6, "12345678", "a sign before a D exponent misread"},
        {"1.23456789012345678901234e+05", 6, "12345678", "the longest fraction that leaves room missed"},
        {"1234567", 0, "", "seven digits taken for eight"},
        {"1.234567e+05", 0, "", "six digits after the point taken for seven"},
        {"1.2345678", 0, "", "a point and no exponent taken for a number with one"},
        {"1.2345678e+5", 0, "", "one exponent digit taken for two"},
        {"1.2345678e+050", 0, "", "three exponent digits taken for two"},
        {"1.2345678e+x5", 0, "", "a byte that is no digit taken for the exponent's first"},
        {"1.2345678f+05", 0, "", "a letter beside E taken for an exponent's"},
        {"1.234567890123456789012345678", 0, "", "a fraction to the cell's end followed past it"},
        {"12345678e2", 0, "", "an exponent after eight digits missed"},
        {"12345678.5d-1", 0, "", "a D exponent after a fraction missed"},
        {"01234567", 0, "", "a leading zero taken as a digit of the order"},
        {"12345678901234567890123456789", 29, "12345678", "a cell full of digits missed"},
    };
    for (const auto& c : cases) {
        // A cell of its own, so that the sanitizers see a look past it.
        const Cell cell = cell_of(c.text);
        // Starts from zeros, so that a reader which returned true without filling a field would
        // show up as a wrong field and not as a chance value.
        numeric_order_detail::InPlace number{};
        const bool read = numeric_order_detail::read_in_place(cell.text, number);
        // ASSERT, because the checks of the fields below make sense only if acceptance itself was
        // as expected.
        ASSERT_EQ(read, c.order != 0) << c.text << ": " << c.catches;
        if (!read)
            continue;
        EXPECT_EQ(number.order, c.order) << c.text << ": " << c.catches;
        EXPECT_EQ(number.negative, c.text[0] == '-') << c.text << ": " << c.catches;
        // The expected head goes through in_order_at too, so the table can hold plain digits and
        // need not know how the eight bytes are arranged inside a word. For "1.2345678e+05" the
        // point must have been taken out, as its head has to equal that of "12345678".
        EXPECT_EQ(number.head, numeric_order_detail::in_order_at(cell_of(c.head).text)) << c.text << ": " << c.catches;
    }
}

// Every pair of bytes after the letter, in a number read in place, where a
// letter, a sign and two digits is the common shape, and in one that is not,
// where the pair ends the text: only a sign and digits are the exponent's.
TEST(CompareNumbers, ReadsOnlyASignAndDigitsAfterAnExponentLetter)
{
    // The three mantissas bring the pair of bytes to different places in the text. With '+' and
    // '0' as the pair, the first gives "1.5e+05"; the second ends with the pair itself, so '+' and
    // '5' give "1e+5".
    const struct {
        const char* mantissa;
        const char* after_pair;
        const char* in_place;  // the mantissa's value compared where it stands, if it can be
    } shapes[] = {{"1.5", "5", nullptr}, {"1", "", nullptr}, {"1.2345678", "5", "1.2345678e+00"}};
    for (const auto& shape : shapes) {
        // Runs over all 256 values of both bytes, 65536 pairs for each shape, including zero
        // bytes, digits and bytes above 0x7F. The loop variables are int because a char could not
        // count to 256 and end the loop.
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                std::string x = std::string(shape.mantissa) + 'e' + static_cast<char>(first) + static_cast<char>(second)
                    + shape.after_pair;
                // A cell's text ends at its first zero byte.
                x.resize(std::strlen(x.c_str()));
                // Against the bare mantissa the order is 0 unless the bytes complete an exponent:
                // "1.5e+05" is above "1.5", while "1.5e,05" is equal to it.
                ASSERT_EQ(compared(x, shape.mantissa), reference_order(x, shape.mantissa)) << x;
                // A bare "1.2345678" has no exponent and is not read in place. Writing the same
                // value as "1.2345678e+00" makes the partner readable in place, so that the two
                // texts can meet in that way of comparing as well.
                if (shape.in_place != nullptr) {
                    ASSERT_EQ(compared(x, shape.in_place), reference_order(x, shape.in_place)) << x;
                }
                // The conversion is checked with the same bytes, since the comparison may settle a
                // pair without converting it and would then hide a wrong exponent there.
                ASSERT_EQ(numeric_value(x.c_str()), reference_value(x)) << x;
            }
        }
    }
}

// Random texts of the grammar's shapes, and random pairs within a rounding
// interval or two of each other, against the reference.
TEST(CompareNumbers, MatchesTheReferenceOnRandomPairs)
{
    std::mt19937_64 random(20261222);
    // As in the strtod test, the count may be 0, so mantissas without digits and exponent letters
    // without digits appear among the texts.
    const auto digits = [&](int most) {
        std::string s;
        const int count = std::uniform_int_distribution<int>(0, most)(random);
        for (int i = 0; i < count; ++i)
            s += static_cast<char>('0' + random() % 10);
        return s;
    };
    // Builds sign, digits, point with digits and exponent, each part optional except the first run
    // of digits, which may be empty. The pieces can add up to 31 characters, so the result is cut
    // to what a cell holds; a cut that falls inside the exponent just makes another text to be
    // read by the same rules.
    const auto random_text = [&] {
        std::string text;
        if (random() % 3 == 0)
            text += random() % 2 ? '-' : '+';
        text += digits(12);
        if (random() % 2)
            text += '.' + digits(12);
        if (random() % 2) {
            text += "eEdD"[random() % 4];
            if (random() % 2)
                text += random() % 2 ? '-' : '+';
            // Up to three digits, so exponents reach 999 on either side and many of the values
            // overflow to infinity or vanish to zero.
            text += digits(3);
        }
        return text.substr(0, CELL_SIZE - 1);
    };
    for (int i = 0; i < 100000; ++i) {
        const std::string x = random_text();
        // A quarter of the pairs start with the same half of x, because two unrelated texts nearly
        // always differ in sign, order or first digit and would seldom reach the later stages of
        // the comparison.
        const std::string y = random() % 4 == 0 ? x.substr(0, x.size() / 2) + random_text() : random_text();
        // The borrowed half comes on top of a text that may already fill a cell, so the sum is cut
        // again before cell_of sees it.
        const std::string y_cut = y.substr(0, CELL_SIZE - 1);
        ASSERT_EQ(compared(x, y_cut), reference_order(x, y_cut)) << x << " vs " << y_cut;
    }

    // Near ties: neighbouring doubles and the midpoints between them, written
    // with 16 to 25 significant digits, so that they agree in most digits.
    char text[64];
    // Writes a value in scientific form with the given number of digits after the point, one fewer
    // than its significant digits. It takes long double so that midpoints between doubles can be
    // written without being rounded to double first. The shared buffer is safe to reuse because
    // the result is copied into a string at once.
    const auto written = [&](long double value, int digits_after_point) {
        std::snprintf(text, sizeof text, "%.*Le", digits_after_point, value);
        return std::string(text);
    };
    for (int i = 0; i < 100000; ++i) {
        double value = 0;
        // Even rounds take random bit patterns, which cover both signs and the whole range of
        // exponents, denormals included. Odd rounds take 52 random bits as the fraction of a
        // number from 1 up to 2 and scale it by 2^-3 to 2^3, giving values from 0.125 to below 16,
        // whose exponents stay short.
        if (i % 2 == 0) {
            const std::uint64_t bits = random();
            // Copying the bytes is the defined way to view an integer's bits as a double; a
            // pointer cast would break the aliasing rules.
            std::memcpy(&value, &bits, sizeof value);
            // Infinities and not-a-number would be written as words, which the grammar gives the
            // value 0, so they would say nothing about near ties.
            if (!std::isfinite(value))
                continue;
        } else {
            // Values near 1, which leave room for 25 digits in a cell.
            value = std::ldexp(
                1.0 + std::ldexp(static_cast<double>(random() >> 12), -52), static_cast<int>(random() % 7) - 3);
        }
        const double next = std::nextafter(value, INF);
        // The midpoint needs one bit more than a double has, hence the cast before the addition.
        // Where long double is no wider than double it falls on one of the neighbours, and the
        // test still holds, because the expected order is worked out from the written texts and
        // not from these values.
        const long double middle = (static_cast<long double>(value) + next) / 2;
        // Two neighbouring doubles, their midpoint, and the values one step to either side of it.
        // As `middle` is a long double, nextafter steps in long double too, so the last two round
        // to different doubles even though they agree in nearly all their digits.
        const long double candidates[]
            = {value, next, middle, std::nextafter(middle, -INF), std::nextafter(middle, INF)};
        // Both texts of a pair draw from the same five values, so they are often the same value
        // written with different numbers of digits.
        const auto pick = [&] { return candidates[random() % std::size(candidates)]; };
        // At most 29 characters: a sign, 22 digits, a point and an
        // exponent such as e-308, or 24 digits and e+00.
        const int most = i % 2 == 0 ? 7 : 9;
        // The number of digits after the point runs from 15 to 21 in even rounds and from 15 to 23
        // in odd ones. Writing fewer digits than the value needs rounds the text, which can carry
        // it to the other side of the midpoint.
        const std::string x = written(pick(), 15 + static_cast<int>(random() % most));
        const std::string y = written(pick(), 15 + static_cast<int>(random() % most));
        ASSERT_EQ(compared(x, y), reference_order(x, y)) << x << " vs " << y;
    }
}

// Numbers of many shapes, cut to every length, with one byte put at each
// place: the bytes either side of the digits, and those the scan looks for
// beside them. The digit tests and bit counts read words, in halves where
// words have 32 bits, so a byte misjudged in any lane of either half shows
// in the value or in the order against the text before the change.
TEST(CompareNumbers, MatchesTheReferenceWithOneByteChangedAnywhere)
{
    const std::string shapes[] = {
        "1.2345678901234567890123e+45",
        "-12345678901234567890123456.7",
        "+0.0000123456789012345678e-9",
        "98765432.109876543210987d+123",
        "99999999999999999999999999999",
        "10000000.000000000000000000001",
    };
    // 0xBA and 0xFF are the bytes whose digit values carry out of their
    // lane when the digit test adds to them.
    const char bytes[] = {'/', ':', '0', '9', '.', 'e', 'E', 'd', 'f', '+', '-', ' ', '\xBA', '\xFF'};
    // The work grows with the square of the length: a shape of 29 characters gives 1 + 2 + ... +
    // 29 = 435 places, and with 14 bytes at each place 6090 changed texts. Keep that in mind
    // before adding shapes or bytes.
    for (const std::string& shape : shapes) {
        const std::string whole = shape.substr(0, CELL_SIZE - 1);
        // Each prefix is a number text of its own, so the end of the text falls at every place of
        // the shape: inside the fraction, after the exponent letter, after its sign.
        for (std::size_t length = 1; length <= whole.size(); ++length) {
            const std::string before = whole.substr(0, length);
            for (std::size_t place = 0; place < length; ++place) {
                for (const char byte : bytes) {
                    // Starts again from the unchanged prefix, so exactly one byte is replaced.
                    // Where the byte was already there the two texts are equal and the expected
                    // order is 0.
                    std::string text = before;
                    text[place] = byte;
                    ASSERT_EQ(numeric_value(text.c_str()), reference_value(text)) << text;
                    // Comparing with the unchanged prefix gives two texts that are alike up to the
                    // changed byte, so the order hangs on how that byte is read. The swapped call
                    // follows so that the changed text is also the second key.
                    ASSERT_EQ(compared(text, before), reference_order(text, before)) << text << " vs " << before;
                    ASSERT_EQ(compared(before, text), reference_order(before, text)) << before << " vs " << text;
                    // The whole shape is usually longer than the changed text, which tests a pair
                    // that ends at different places.
                    ASSERT_EQ(compared(text, whole), reference_order(text, whole)) << text << " vs " << whole;
                }
            }
        }
    }
}

namespace {

// The shapes of numbers people write, in pairs that agree in their first
// eight digits or more, so that the comparison reads them past the digits
// it first looks at. Each is checked against converting both texts.
struct ShapeCase {
    // Has no column for the order, unlike PairCase: the expected order is computed by converting
    // both texts, so a row consists of the pair and its reason alone.
    const char* x;
    const char* y;
    const char* catches;
};

// Several rows turn on the distance between doubles. Around 1.23e18, between 2^60 and 2^61, it is
// 256, so 1234567890123456789 and ...790 are one double, while ...459000, 2211 further on, is
// another.
const ShapeCase SHAPE_CASES[] = {
    {"7", "12", "short integers ordered by their first digit"},
    {"  104321987.123457", "  104321987.123458", "blanks before a number taken for no number"},
    {"000123456789012.35", "123456789012.34", "leading zeros counted as digits of the order"},
    {".5", "-.25", "a point before the first digit taken for no number"},
    {"5.", "5.0000000000000000001", "a point after the last digit taken for more digits"},
    {"1.0D+02", "+100.00", "a D exponent and a plus sign changing the value"},
    {"1.5E3", "1500.000000000000000001", "an exponent without a sign ignored"},
    {"12kg", "12.000000000000000001 m", "text after a number read as part of it"},
    {"20270105123400432198765432109", "20270105123400864397530864218", "integers sharing 12 digits left unsettled"},
    {"3.14159265358900432198765e+05", "3.14159265358900864397530e+05", "texts sharing 13 digits left unsettled"},
    {"1234567890123456789", "1234567890123456790", "19 digits one apart, one double, taken for two"},
    {"1234567890123456789", "1234567890123459000", "19 digits far enough apart taken for one double"},
    {"12345678901234567890", "12345678901234567891", "a digit past the 19th taken into the gap"},
    {"9999999999999999999", "1e19", "19 nines, which round to the next power of ten, taken as below it"},
    {"99999999999999999", "100000000000000000", "17 nines taken as below the power of ten they round to"},
    {"999999999999999.9", "1000000000000000.1", "nines of a lower order taken as a double below the next order"},
    {"0.000000000012345678901234567", "1.2345678901234567e-11", "zeros after the point not lowering the order"},
    {"-0.00000000001234567890123456", "-1.2345678901234568e-11", "negative numbers ordered as positive ones"},
    {" 0001234567890123456.7890d-3", "1234567890123.4567890", "leading blanks, zeros and a D exponent misread"},
    {"1234567890123456789e289", "1.234567890123456789e307", "an exponent near the top of the range misread"},
    {"1234567890123456789e-326", "1.234567890123456789e-308", "subnormal values ordered as normal ones"},
    {"1.0000000000000001268557e+300", "1.0000000000000002755573e+300", "texts just above two midpoints"},
    {"1000000000000000082007031808", "1000000000000000082007031809", "a midpoint ordered with the text above it"},
    {"1000000000000000082007031809", "1000000000000000219445985281", "integers just above two midpoints"},
    {"100000000000000000000000000", "99999999999999999999999999.9", "a power of ten and the text just below it"},
};

// The order by the code's own conversion, where reference_order uses strtod. It states what
// compare_numbers has to be equal to: converting both texts and comparing the doubles.
int converted_order(const std::string& x, const std::string& y)
{
    const double a = numeric_value(x.c_str());
    const double b = numeric_value(y.c_str());
    return (a > b) - (a < b);
}

}  // namespace

TEST(CompareNumbers, OrdersTheShapesPeopleWriteAsConvertingBoth)
{
    for (const ShapeCase& c : SHAPE_CASES) {
        // First ties the conversion to the reference, then the comparison to the conversion. If
        // this line fails the fault lies in numeric_value, and the lines below would only repeat
        // it.
        EXPECT_EQ(converted_order(c.x, c.y), reference_order(c.x, c.y)) << c.x << " vs " << c.y;
        EXPECT_EQ(compared(c.x, c.y), converted_order(c.x, c.y)) << c.x << " vs " << c.y << ": " << c.catches;
        EXPECT_EQ(compared(c.y, c.x), converted_order(c.y, c.x))
            << c.y << " vs " << c.x << ": " << c.catches << ", reversed";
    }
}

// Pairs of long texts that agree in their first 12 to 22 significant
// digits, the second one, two or a few units of its last digit apart or
// with more digits after it, each written in any of the shapes: blanks,
// signs, leading zeros, a point anywhere, an exponent of any letter. Their
// doubles are one, neighbours or a few apart.
TEST(CompareNumbers, MatchesTheReferenceOnLongTextsThatShareTheirFirstDigits)
{
    std::mt19937_64 random(20270105);
    // Draws from 0 up to count - 1. The count must be positive, as it is the divisor.
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    // The value 0.`digits` times 10^`power`, written with a point after
    // any number of its digits and the exponent that keeps the value.
    const auto written = [&](const std::string& digits, bool negative, int power) {
        // Up to two blanks, an optional sign and up to two zeros come first. None of them changes
        // the value, so the comparison has to pass over them before it can match the digits.
        std::string text(static_cast<std::size_t>(pick(3)), ' ');
        text += negative ? "-" : pick(4) == 0 ? "+" : "";
        text += std::string(static_cast<std::size_t>(pick(3)), '0');
        // The number of digits placed before the point, from none to all of them, so the point may
        // come first, last or anywhere between.
        const auto units = static_cast<std::size_t>(pick(static_cast<int>(digits.size()) + 1));
        text.append(digits, 0, units);
        text += '.';
        text.append(digits, units);
        // Moving the point right by `units` digits multiplies the value by 10^units, and the
        // exponent takes that back. The digits 1234 with power 2 mean 12.34: one unit gives
        // "1.234" with exponent 1, two units give "12.34" with exponent 0.
        const int exponent = power - static_cast<int>(units);
        // An exponent of zero may be left out, but half the time it is still written, as "e0" or
        // "e+0", so that both spellings of the same value occur.
        if (exponent != 0 || pick(2) == 0) {
            text += "eEdD"[pick(4)];
            text += exponent < 0 ? "-" : pick(2) == 0 ? "+" : "";
            // The sign has been written already, so the magnitude alone is added here.
            text += std::to_string(exponent < 0 ? -exponent : exponent);
        }
        return text;
    };
    for (int i = 0; i < 200000; ++i) {
        // Gives 12 to 22, and the text gets three digits more, 15 to 25 in all. That spans the 17
        // digits or so at which neighbouring decimals begin to fall on one double.
        const int shared = 12 + pick(11);
        // The first digit is 1 to 9, so that the digits have no leading zero and `power` really is
        // the order of the number.
        std::string digits(1, static_cast<char>('1' + pick(9)));
        for (int d = 1; d < shared + 3; ++d)
            digits += static_cast<char>('0' + pick(10));
        std::string other = digits;
        switch (pick(4)) {
        // One nonzero digit more at the end makes the second value larger by less than one unit of
        // the first one's last digit.
        case 0:
            other += std::to_string(1 + pick(9));
            break;
        case 1:
            // One to a few units more in the last digit, carried.
            for (int up = 1 + pick(3); up > 0; --up) {
                // Adds one unit by hand, since 25 digits do not fit a 64-bit integer. It walks
                // back over the nines, turning them into zeros, and raises the digit it stops at:
                // "1299" becomes "1300".
                auto at = other.size() - 1;
                for (; at > 0 && other[at] == '9'; --at)
                    other[at] = '0';
                ++other[at];
            }
            break;
        // A row of nines against a 1 followed by as many zeros, for instance 999 and 1000: no
        // digit agrees, yet the values are next to each other and may round to the same double.
        case 2:
            other.assign(other.size(), '9');
            digits.assign(other.size() + 1, '0');
            digits[0] = '1';
            break;
        // Changes just the last digit, to 0 or, if it was 0 already, to 1. The second value can
        // therefore be below the first, which the two cases that add to it do not give.
        default:
            other.back() = other.back() == '0' ? '1' : '0';
            break;
        }
        const bool negative = pick(2) == 0;
        // A third of the pairs take a power from -310 to 309, which reaches denormals at one end
        // and overflow at the other. The others stay between -20 and 19, where exponents are short
        // and more of the texts fit into a cell.
        const int power = pick(3) == 0 ? pick(620) - 310 : pick(40) - 20;
        const std::string x = written(digits, negative, power);
        // The nines have one digit fewer than the 1 with its zeros, so their power is one lower:
        // 0.1000 times 10^4 is 1000 and 0.999 times 10^3 is 999. The first digits 1 and 9 occur
        // together only in that case, which is why they can serve as the test for it.
        const std::string y = written(other, negative, digits[0] == '1' && other[0] == '9' ? power - 1 : power);
        // A text that is too long is skipped and not cut, because a cut could drop the exponent
        // and the pair would no longer be close.
        if (x.size() >= CELL_SIZE || y.size() >= CELL_SIZE)
            continue;
        ASSERT_EQ(compared(x, y), reference_order(x, y)) << x << " vs " << y;
        ASSERT_EQ(compared(y, x), reference_order(y, x)) << y << " vs " << x;
    }
}

namespace {

// Pairs whose first key is too short to be read in place as a long number:
// integers of a few digits, compared by their count and bytes, and every
// other shape, read where it stands. Each is checked both ways against the
// reference.
const PairCase SHORT_CASES[] = {
    {"7", "12", -1, "integers of one and two digits ordered by their first digit"},
    {"99", "100", -1, "integers of two and three digits ordered by their bytes"},
    {"12345678", "9999999", 1, "eight digits against seven ordered by their bytes"},
    {"1234567", "1234568", -1, "seven digits one apart taken as equal"},
    {"5", "5", 0, "equal integers told apart"},
    {"", "1", -1, "an empty text taken for a short integer"},
    {"07", "7", 0, "a leading zero taken as a digit of a short integer"},
    {"0", "7", -1, "a zero taken as a short integer"},
    {"7", "7 ", 0, "a blank after a short integer taken as part of it"},
    {"7", "7kg", 0, "a unit after a short integer read"},
    {"123456789", "12345678", 1, "nine digits taken for a short integer"},
    {"-5", "5", -1, "a minus sign before a short integer ignored"},
    {"+5", "5", 0, "a plus sign before a short integer changing the value"},
    {"  7.5", "7.5", 0, "blanks before a number taken for no number"},
    {"\t-3", "-3.0", 0, "a tab and a sign misread"},
    {" +.5", "0.5", 0, "a sign before a bare point misread"},
    {"-.25", "-0.25", 0, "a minus sign before a bare point misread"},
    {"-.25", ".5", -1, "a negative bare fraction taken as positive"},
    {"-0", "0", 0, "zeros of two signs ordered"},
    {"-0.0e5", "0", 0, "a zero with an exponent taken as nonzero"},
    {" -0", "+0", 0, "signed zeros after a blank ordered"},
    {"000123.45", "123.45", 0, "leading zeros counted as digits of the order"},
    {"0.000123", "1.23e-4", 0, "zeros after the point not lowering the order"},
    {".000123", "1.23E-4", 0, "zeros after a bare point not lowering the order"},
    {"5.", "5", 0, "a trailing point misread"},
    {"5.e2", "500", 0, "an exponent after a trailing point lost"},
    {".5e1", "5", 0, "an exponent after a bare fraction lost"},
    {"12kg", "12", 0, "a unit read as part of the number"},
    {"3.5 m", "3.5", 0, "a unit after a blank read as part of the number"},
    {"1.5E3", "1500", 0, "an exponent without a sign ignored"},
    {"1.5d-3", "0.0015", 0, "a negative D exponent misread"},
    {"1.5D+3", "1500", 0, "a signed D exponent of one digit misread"},
    {"1.5e12", "1500000000000", 0, "an exponent of two digits misread"},
    {"1e", "1", 0, "an exponent letter without digits read as an exponent"},
    {"1e+", "1", 0, "an exponent letter and sign without digits read as an exponent"},
    {"1.5ex", "1.5", 0, "a letter after an exponent letter read as a digit"},
    {" 1e999", "1e400", 0, "two overflows to infinity ordered"},
    {"-1e999", "-5e400", 0, "two overflows to minus infinity ordered"},
    {" 1e999", "1.7976931348623157e308", 1, "an overflow taken as finite"},
    {" 1e-999", "0", 0, "an underflow taken as nonzero"},
    {" -1e-999", "0", 0, "a negative underflow taken as nonzero"},
    {" 4e-320", "5e-320", -1, "denormals after a blank taken as zero"},
    {".1e0000000000000000002", "10", 0, "an exponent longer than a word misread"},
    {".", "0", 0, "a lone point taken for a number"},
    {"-.", "0", 0, "a sign and a point taken for a number"},
    {". 5", "0", 0, "a digit after a blank after a point read"},
    {"abc", "0", 0, "a word taken as nonzero"},
    {".5.5", "0.5", 0, "a second point read"},
    {"                     5", "5", 0, "a digit as far in as two words leave room for misread"},
    {"                      5", "5", 0, "a digit past the room for two words misread"},
    {"00000000000000000000005", "5", 0, "leading zeros past the room for two words misread"},
    {".0000000000000000000005", "5e-22", 0, "zeros after a point past the room for two words misread"},
    {" 1.23456789012", " 1.23456789013", -1, "a difference past the eighth digit lost"},
    {" 99999999.99", "100000000", -1, "eight nines and dropped digits against the next power of ten"},
    {" 9.9999999999999999e5", "1e6", 0, "a value rounding up into the next power of ten"},
    {" 0.1", "0.10000000000000001", 0, "texts of one double ordered as decimals"},
    {" 5", "12345678901", -1, "a long number after a short one misread"},
    {" 1.2345678e+05", "-1.2345678e+05", 1, "numbers of two signs ordered by their digits"},
    {"-1234567", "-1234568", 1, "negative short numbers not reversed"},
    {"12345.5", "12345.6", -1, "a fraction that ends in the last byte of the word lost"},
    {"123456.5", "123456.4", 1, "a fraction that runs past the word taken as ended"},
    {".000001", "1e-6", 0, "zeros after a bare point in a short number not lowering the order"},
    {"0.00001", "1e-5", 0, "zeros before and after the point in a short number misread"},
    {"+1.5e-12", "1.5e-12", 0, "a plus sign before a short number with an exponent misread"},
    {"1.5e100", "1.5e99", 1, "an exponent of three digits read as two"},
    {"1.5e-99", "1.5e-98", -1, "the sign of a two-digit exponent ignored"},
    {"-1d2", "-99.5", -1, "a negative short number with an exponent ordered as positive"},
    {"5e", "5.0", 0, "an exponent letter at the end of a short number read as an exponent"},
    {"5d-", "5", 0, "an exponent letter and a minus sign at the end read as an exponent"},
    {"-.", "-0", 0, "a sign and a lone point taken for a number"},
    {"7", "-abc", 1, "a word after a minus sign taken as negative"},
    {"1e62", "9.9e61", 1, "the highest order of a short key misread"},
    {"1e63", "9.9e62", 1, "an order past the highest of a short key misread"},
    {"-1e-64", "-9.9e-65", -1, "the lowest order of a short key misread"},
    {"1e-65", "9.9e-66", 1, "an order past the lowest of a short key misread"},
    {"-1e62", "1e-64", -1, "short keys of two signs at the ends of their orders misordered"},
};

}  // namespace

// The rows with large exponents mark the ends of the orders: 1e62 is 0.1 times 10^63 and 1e-64 is
// 0.1 times 10^-63, and next to them stand 1e63 and 1e-65, one order beyond. On both sides of
// those ends the result has to be the same as from the doubles.
TEST(CompareNumbers, OrdersShortKeysOfEveryShapeAsTheirDoubles)
{
    for (const PairCase& c : SHORT_CASES) {
        EXPECT_EQ(reference_order(c.x, c.y), c.order) << c.x << " vs " << c.y << ": the table itself is wrong";
        EXPECT_EQ(compared(c.x, c.y), c.order) << c.x << " vs " << c.y << ": " << c.catches;
        EXPECT_EQ(compared(c.y, c.x), -c.order) << c.y << " vs " << c.x << ": " << c.catches << ", reversed";
    }
}

// Which texts the readings of short keys and of keys of any shape take:
// one that is taken wrongly is misordered, one that is missed only goes the
// slower way.
TEST(CompareNumbers, ReadsShortIntegersAndOtherShapesWhereTheyStand)
{
    // Lists for each text which of three readers accept it. They overlap: "7" is taken by all
    // three, "-5" by the two scans, and " 5" by scan_in_cell alone.
    const struct {
        const char* text;
        // The count of digits that read_short_integer must report. In the rows a text qualifies if
        // it is one to eight digits, the first not zero, with nothing after them; "07", "-5" and
        // "5 " are refused.
        int short_digits;  // 0: not a short integer
        bool short_scan;
        // Depends on how far in the number starts. The rows stand in couples one character apart,
        // where one more blank or leading zero turns true into false; a sign takes up a place just
        // as a blank does.
        bool in_cell;
    } cases[] = {
        {"7", 1, true, true},
        {"12345678", 8, false, true},
        {"1234567", 7, true, true},
        {"123456789", 0, false, true},
        {"0", 0, true, true},
        {"07", 0, true, true},
        {"-5", 0, true, true},
        {"5 ", 0, true, true},
        {"5kg", 0, true, true},
        {"", 0, false, true},
        {" 5", 0, false, true},
        {"-1.5D+12", 0, true, true},
        {"1.5e123", 0, false, true},
        {"12345.5", 0, true, true},
        {"123456.5", 0, false, true},
        {"-.000001", 0, true, true},
        {"                     5", 0, false, true},
        {"                      5", 0, false, false},
        {"                    +5", 0, false, true},
        {"                     +5", 0, false, false},
        {"0000000000000000000005", 0, false, true},
        {"00000000000000000000005", 0, false, false},
        {"0.00000000000000000005", 0, false, true},
        {"0.000000000000000000005", 0, false, false},
    };
    for (const auto& c : cases) {
        const Cell cell = cell_of(c.text);
        numeric_order_detail::ShortInteger number{};
        const bool short_integer = numeric_order_detail::read_short_integer(cell.text, number);
        EXPECT_EQ(short_integer, c.short_digits != 0) << '"' << c.text << '"';
        // The count is looked at only after acceptance, as a refused text has no row value to
        // compare it with.
        if (short_integer) {
            EXPECT_EQ(number.count, c.short_digits) << c.text;
        }
        // One object serves both scans, and its contents are not examined here: this test is about
        // acceptance, and the values are covered by the tests that compare whole pairs.
        decimal::DecimalScan scan{};
        EXPECT_EQ(decimal::scan_short(cell.text, scan), c.short_scan) << '"' << c.text << '"';
        EXPECT_EQ(decimal::scan_in_cell(cell.text, scan), c.in_cell) << '"' << c.text << '"';
    }
}

// Random short keys in every shape the format allows, and texts that only
// look like numbers: blanks, signs, zeros, points, digits, exponents of any
// letter and a unit or a word after them, against the reference.
TEST(CompareNumbers, MatchesTheReferenceOnRandomShortKeys)
{
    std::mt19937_64 random(20270106);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    // Picks one character of a string literal, which must not be empty. A character listed twice
    // would come up twice as often.
    const auto piece = [&](const char* choices) { return choices[pick(static_cast<int>(std::strlen(choices)))]; };
    const auto random_key = [&] {
        // A quarter of the keys may begin with up to 23 blanks, enough to push the first digit
        // past the room that scan_in_cell needs.
        std::string text(static_cast<std::size_t>(pick(4) == 0 ? pick(24) : 0), ' ');
        // Besides the signs, the list holds a point, a blank, a tab and the letter e, so that some
        // keys begin in a way the grammar accepts only in part or not at all.
        if (pick(3) == 0)
            text += piece("+- .e\t");
        text += std::string(static_cast<std::size_t>(pick(3) == 0 ? pick(4) : 0), '0');
        // The bound is drawn once, when the loop starts, and then counted down, so the key gets
        // from none to eight of these digits.
        for (int i = pick(9); i > 0; --i)
            text += static_cast<char>('0' + pick(10));
        if (pick(2) == 0)
            text += '.';
        for (int i = pick(4) == 0 ? 0 : pick(6); i > 0; --i)
            text += static_cast<char>('0' + pick(10));
        if (pick(3) == 0) {
            // The f is there as a letter that must not begin an exponent, and the point in the
            // next list as a byte that must not be taken for its sign.
            text += piece("eEdDf");
            if (pick(2) == 0)
                text += piece("+-.");
            for (int i = pick(4); i > 0; --i)
                text += static_cast<char>('0' + pick(10));
        }
        // One byte after the number: a 9 makes it longer, a second point, an e without digits or a
        // letter must be left out, and 0xE9 is a byte beyond ASCII.
        if (pick(3) == 0)
            text += piece(" k.9e\t\xE9");
        // All parts together can be longer than a cell, so the key is cut to fit, which also
        // yields numbers that run up to the last usable byte.
        return text.substr(0, CELL_SIZE - 1);
    };
    for (int i = 0; i < 200000; ++i) {
        const std::string x = random_key();
        const std::string y = random_key();
        ASSERT_EQ(compared(x, y), reference_order(x, y)) << '"' << x << "\" vs \"" << y << '"';
    }
}

// Long numbers read in place with the same first eight digits and order,
// told apart by the digits after those: at the first byte where the cells
// differ, a step of two or more up to the 15th digit and larger ones after
// a small first digit up to the 17th, eight digits from there up to the
// 16th, the full reading past it. Cells that differ only
// after their terminator hold equal numbers.
TEST(CompareNumbers, OrdersLongNumbersOfOneHeadByTheDigitsAfterIt)
{
    // No column for the order: it is taken from the reference, because with 16 and more digits it
    // is easy to get wrong by hand. For example 9007199254740993 and ...995 are both midpoints,
    // and rounding to even sends them apart, to ...992 and ...996.
    const struct {
        const char* x;
        const char* y;
        const char* catches;
    } cases[] = {
        {"123456789012345", "123456789012365", "a step of two in the 14th digit misordered"},
        {"123456789012345", "123456789012355", "a step of one in the 14th digit misordered"},
        {"1234567890123459", "1234567890123461", "a step of two in the 15th digit beside nines taken as wide"},
        {"12345678901234599", "12345678901234600", "a step of one in the 16th digit, then nines, taken as wide"},
        {"12345678901234567", "12345678901234767", "a step of two in the 15th digit of 17 misordered"},
        {"9007199254740993", "9007199254740995", "a step of two in the 16th digit taken for another double"},
        {"1000000000000000.5", "1000000000000002.5", "a step of two in the 16th digit after a 1 misordered"},
        {"9999999999999990.9", "9999999999999993", "a step of three in the 16th digit after a 9 taken as wide"},
        {"9999999999999990", "9999999999999994", "a step of four in the 16th digit after a 9 misordered"},
        {"10000000000000000", "10000000000000060", "a step of six in the 17th digit after a 1 misordered"},
        {"10000000000000000", "10000000000000050", "a step of five in the 17th digit after a 1 taken as wide"},
        {"12345678901234567", "12345678901234568", "a step of one in the 17th digit, at a midpoint, misread"},
        {"29999999999999991", "29999999999999998", "a step of seven in the 17th digit after a 2 taken as wide"},
        {"9007199254740992", "9007199254740994", "neighbouring doubles, two apart in the 16th digit, taken as one"},
        {"123456789012.5", "123456789013.5", "the point in the eight digits after the first difference misplaced"},
        {"12345678901.99999", "12345678902.00000", "a step of one before the point, nines after it, taken as wide"},
        {"1234567890123.5999999", "1234567890123.6000000", "a step of one, then nines against zeros, taken as wide"},
        {"1234567890123.9999999", "1234567890124.0000000", "the digit after a step of one read at the point"},
        {"-123456789012345", "-123456789012365", "negative numbers of one head not reversed"},
        {"1.2345678901234e+05", "1.2345678901254e+05", "a step of two in a fraction misordered"},
        {"1.23456789012345678e+99", "1.23456789012345679e+99", "digits of one double past the 16th told apart"},
        {"+123456789012345", "123456789012346", "a plus sign taken for a digit"},
        {"12345678901234kg", "12345678901235kg", "text after the number read as digits"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compared(c.x, c.y), reference_order(c.x, c.y)) << c.x << " vs " << c.y << ": " << c.catches;
        EXPECT_EQ(compared(c.y, c.x), reference_order(c.y, c.x)) << c.y << " vs " << c.x << ": " << c.catches;
    }
    // Bytes after the terminator, which differ where digits would follow a
    // point.
    Cell x = cell_of("123456789012");
    // A copy, so that both cells are equal in every byte until the two writes below.
    Cell y = x;
    // The text has 12 characters and its terminator is at index 12, so writing from index 13
    // leaves the text as it was. The cells now first differ at index 15, behind the end of both
    // numbers.
    std::memcpy(x.text + 13, "1234", 4);
    std::memcpy(y.text + 13, "1294", 4);
    // States the condition of the next check in full: both texts end at index 12, so the differing
    // digits are not part of them and the order must be 0.
    x.text[12] = y.text[12] = '\0';
    EXPECT_EQ(compare_numbers(x.text, y.text), 0) << "digits after the terminator read";
    // Replacing the terminator by a point joins the digits behind it to the number: the cells now
    // read 123456789012.1234 and 123456789012.1294. The same bytes that had to be ignored must now
    // decide the order. The texts still end, as cell_of has zeroed what follows.
    x.text[12] = y.text[12] = '.';
    EXPECT_LT(compare_numbers(x.text, y.text), 0) << "digits after the point ignored";
}

// Pairs of texts that differ only in their digits once their white space,
// signs and leading zeros are passed over, which are read together: the
// order of the reading of one shape when it takes them, that of the
// comparison always, each against the reference both ways.
TEST(CompareNumbers, ReadsTwoTextsOfOneShapeTogether)
{
    const struct {
        const char* x;
        const char* y;
        // Whether the reader of one shape must settle the pair itself. A false says nothing about
        // the order, which compare_numbers then has to find in another way.
        bool together;
        const char* catches;
    } cases[] = {
        {"   100004321.987123", " 100004320.987123", true, "fifteen digits after blanks misordered"},
        {"000100004321987.123", "000100004321988.123", true, "fifteen digits after zeros misordered"},
        {"  0012.5", "12.7", true, "blanks and zeros before one shape misread"},
        {"-.999", "-.989", true, "negative fractions of one shape not reversed"},
        {"-.000", "-.001", true, "a negative zero not above the negative numbers of its shape"},
        {".000", ".001", true, "a zero not below the positive numbers of its shape"},
        {"-0.000", "-.000", true, "two negative zeros told apart"},
        {"0.5", "-0.5", false, "numbers of two signs read as one shape"},
        {"-0", "0", false, "zeros of two signs read as one shape"},
        {"12kg", "13kg", true, "text after the number read"},
        {"12kg", "13 m", false, "numbers that end in different bytes read as one shape"},
        {"12", "13.5", false, "a point in one text only passed over"},
        {"12", "123", false, "a digit more in one text passed over"},
        {"1.5e3", "1.6e3", false, "an exponent passed over"},
        {"1.5e", "1.6e", false, "a letter that may begin an exponent passed over"},
        {"1.5D+3", "1.6D+3", false, "a D exponent passed over"},
        {"12.5.3", "12.6.3", false, "a second point after the number"},
        {"123456789012345", "123456789012346", true, "fifteen digits without a point misordered"},
        {"1234567890123456", "1234567890123457", false, "sixteen digits read as one shape"},
        {"123456789012345.6", "123456789012345.7", false, "sixteen digits with a point read as one shape"},
        {"12345678901234.5", "12345678901234.6", true, "fifteen digits and a point in sixteen bytes misread"},
        {"9007199254740993", "9007199254740992", false, "digits of one double told apart"},
        {"  12345678901234.5", "12345678901234.6", true, "a number that fills sixteen bytes after blanks misread"},
        {"             12345678901234.5", "1", false, "a text past the room for sixteen bytes read"},
        {"             5", "             6", true, "a digit as far in as the room allows misread"},
        {"              5", "6", false, "a digit past the room read"},
        {"0000000000000", "0", false, "a zero with no digit after its zeros read as one shape"},
        {"", "", false, "empty texts read as one shape"},
        {".", ".", false, "lone points read as one shape"},
        {"+5", "6", true, "a plus sign misread"},
        {"5/", "6/", false, "a slash after the number read"},
        {"\t\n7.25", "\v\f\r7.35", false, "white space other than blanks taken for a number's bytes"},
        {"  \t 7.25", "   7.35", false, "white space after blanks taken for a number's bytes"},
        {"\v7.25", "\v7.35", false, "a vertical tab taken for a number's byte"},
        {" \x01 5", " \x01 6", false, "a control byte that is no white space passed over"},
        {"7.25\xE9", "7.35\xE9", true, "a byte above 0x7F after the number misread"},
    };
    for (const auto& c : cases) {
        const Cell x = cell_of(c.x);
        const Cell y = cell_of(c.y);
        // Goes through the pair in both orders by pointer, so acceptance is required to be the
        // same whichever text comes first.
        for (const auto& [a, b] : {std::pair{&x, &y}, std::pair{&y, &x}}) {
            const int together = numeric_order_detail::order_of_one_shape(a->text, b->text);
#if defined(__SSE2__)
            // Acceptance is demanded only where SSE2 is available. In other builds the reader may
            // leave a pair undecided, and the test then asks just that a decision, if there is
            // one, be right.
            EXPECT_EQ(together != numeric_order_detail::UNDECIDED, c.together) << a->text << " vs " << b->text;
#endif
            // UNDECIDED has to be a value other than -1, 0 and 1, because the same int carries
            // either an order or the refusal.
            if (together != numeric_order_detail::UNDECIDED) {
                EXPECT_EQ(together, reference_order(a->text, b->text))
                    << a->text << " vs " << b->text << ": " << c.catches;
            }
            // Runs for undecided pairs too. This shows that a refusal is passed on to another way
            // of reading and does not leak out as an order.
            EXPECT_EQ(compared(a->text, b->text), reference_order(a->text, b->text))
                << a->text << " vs " << b->text << ": " << c.catches;
        }
    }
    // Bytes after the terminator are no part of the shape.
    Cell x = cell_of("12");
    // Both cells hold "12" with the terminator at index 2. The writes below start at index 3, so
    // the texts stay equal while the bytes after them look like more digits, a point and an
    // exponent.
    Cell y = cell_of("12");
    std::memcpy(x.text + 3, "1234", 4);
    std::memcpy(y.text + 3, "5.e6", 4);
    EXPECT_EQ(compare_numbers(x.text, y.text), 0) << "bytes after the terminator read";
#if defined(__SSE2__)
    // The direct call shows that the pair is settled by this reader, with order 0, and not refused
    // because of the bytes behind the terminator.
    EXPECT_EQ(numeric_order_detail::order_of_one_shape(x.text, y.text), 0) << "bytes after the terminator read";
#endif
}

// Random pairs that share a shape: blanks, a sign, zeros, up to 17 digits
// with a point among them or none, and text after them, the digits of the
// second a copy of the first's changed from a random place on.
TEST(CompareNumbers, MatchesTheReferenceOnRandomPairsOfOneShape)
{
    std::mt19937_64 random(20270105);
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    for (int i = 0; i < 200000; ++i) {
        // The blanks are drawn separately for the two texts, and so are the zeros below. The
        // digits therefore start at different places, and the reader has to line them up before it
        // can compare them.
        std::string x(static_cast<std::size_t>(pick(3) == 0 ? pick(10) : 0), ' ');
        std::string y(static_cast<std::size_t>(pick(3) == 0 ? pick(10) : 0), ' ');
        // Two of the four choices are blanks, meaning no sign, so half of the pairs are unsigned.
        // The sign is shared because numbers of different signs are not of one shape.
        const char sign = "  +-"[pick(4)];
        if (sign != ' ') {
            x += sign;
            y += sign;
        }
        x += std::string(static_cast<std::size_t>(pick(4)), '0');
        y += std::string(static_cast<std::size_t>(pick(4)), '0');
        const int digits = 1 + pick(17);
        // Is -1 for no point; otherwise it is the number of digits before the point. With 0 the
        // point comes first, and the value `digits` puts it after the last digit, which the loop
        // does not reach and the step after it handles.
        const int point = pick(3) == 0 ? -1 : pick(digits + 1);
        // The digits before this place are the same in both texts. It is at most digits - 1, so at
        // least the last digit is drawn anew.
        const int changed = pick(digits);
        for (int at = 0; at < digits; ++at) {
            if (at == point) {
                x += '.';
                y += '.';
            }
            const char digit = static_cast<char>('0' + pick(10));
            x += digit;
            // From the changed place on, a quarter of the digits are still copied, so the texts
            // can agree again after their first difference, and some pairs come out equal.
            y += at < changed ? digit : static_cast<char>(pick(4) == 0 ? digit : '0' + pick(10));
        }
        if (point == digits) {
            x += '.';
            y += '.';
        }
        // Both texts get the same tail. Empty stands twice to make plain numbers more frequent;
        // "e5" adds an exponent, and ".5" is a fraction or a second point, depending on whether
        // the number has a point already.
        const char* after[] = {"", "", " kg", "e5", "/", ".5"};
        const char* tail = after[pick(6)];
        // Blanks, sign, zeros, digits, point and tail can come to 34 characters. The texts are cut
        // separately, so a pair with different numbers of blanks may lose different parts and end
        // up with two shapes.
        x = (x + tail).substr(0, CELL_SIZE - 1);
        y = (y + tail).substr(0, CELL_SIZE - 1);
        const Cell a = cell_of(x);
        const Cell b = cell_of(y);
        const int together = numeric_order_detail::order_of_one_shape(a.text, b.text);
        // Acceptance is not predicted here, as the random pairs include both kinds. What is
        // required is that a decision match the reference, and that the full comparison below
        // match it in either case.
        if (together != numeric_order_detail::UNDECIDED) {
            ASSERT_EQ(together, reference_order(x, y)) << '"' << x << "\" vs \"" << y << '"';
        }
        ASSERT_EQ(compared(x, y), reference_order(x, y)) << '"' << x << "\" vs \"" << y << '"';
    }
}
