// Costs of the comparisons and of the sort on the worst tables the data
// file allows. The sort's announcements go to standard output, which is
// discarded here, so the results are shown on standard error.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bench/worst_case.hpp"
#include "sorting/sort.hpp"
#include "table/numeric.hpp"

namespace {

// Views of literals, so each text is zero-terminated for numeric_value and
// has its length ready for from_chars.
constexpr std::string_view SHORT_TEXTS[] = {"120", "7.5", "-2.5e3", "75", "0.25", "-3"};
// Each has 21 to 29 significant digits, past the 17 that are enough to tell any two doubles apart.
constexpr std::string_view LONG_TEXTS[]
    = {"-9.95787893297778558917e+05", "4.3211234567890000541503e+03", "1.29633703703669996710377e+05",
        "-1.2345678901234567890123e-07", "8.64224691357800010826e+05", "31415926535897932384626433832"};

void numeric_value_on(benchmark::State& state, std::span<const std::string_view> texts)
{
    for (auto _ : state) {
        for (const std::string_view text : texts)
            benchmark::DoNotOptimize(numeric_value(text.data()));
    }
    // One iteration converts the whole list, so the rate is given per text: six items an iteration
    // for either list.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void from_chars_on(benchmark::State& state, std::span<const std::string_view> texts)
{
    for (auto _ : state) {
        for (const std::string_view text : texts) {
            // from_chars leaves value untouched when it fails, and its result is not looked at
            // here, so value starts from a known 0.
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void BM_numeric_value_short(benchmark::State& state) { numeric_value_on(state, SHORT_TEXTS); }
void BM_from_chars_short(benchmark::State& state) { from_chars_on(state, SHORT_TEXTS); }
void BM_numeric_value_long(benchmark::State& state) { numeric_value_on(state, LONG_TEXTS); }
void BM_from_chars_long(benchmark::State& state) { from_chars_on(state, LONG_TEXTS); }

// The comparison of two numeric cells beside what it replaces, converting
// both texts, on the neighbouring keys of the worst numeric table and on
// pairs of short texts.
ColumnTable numbers;

// Sets only the cells of column 0. The counts, kinds and direction stay zero, which is enough for
// loops that read the cells directly.
void fill_short_pairs(ColumnTable& table)
{
    // The memcpy below copies no terminator: these zeroes end each text, and they clear the longer
    // keys another benchmark may have left in the table.
    std::memset(&table, 0, sizeof table);
    for (int row = 0; row < MAX_ROWS; ++row) {
        // The six texts repeat down the column: row 5 holds -3 and row 6 is 120 again.
        const std::string_view text = SHORT_TEXTS[row % std::size(SHORT_TEXTS)];
        std::memcpy(table.cells[0][row], text.data(), text.size());
    }
}

void compare_numbers_on(benchmark::State& state, const ColumnTable& table)
{
    for (auto _ : state) {
        // The pairs overlap, rows 0 and 1, then 1 and 2, so the last pair starts at row MAX_ROWS -
        // 2.
        for (int i = 0; i + 1 < MAX_ROWS; ++i)
            benchmark::DoNotOptimize(compare_numbers(table.cells[0][i], table.cells[0][i + 1]));
    }
    state.SetItemsProcessed(state.iterations() * (MAX_ROWS - 1));
}

// A cell carries no length, so the strlen is part of the cost being measured.
double from_chars_value(const char* text)
{
    double value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

void two_from_chars_on(benchmark::State& state, const ColumnTable& table)
{
    for (auto _ : state) {
        for (int i = 0; i + 1 < MAX_ROWS; ++i) {
            // Nothing is kept from the pair before, so a row between two others is converted twice
            // in each iteration.
            const double a = from_chars_value(table.cells[0][i]);
            const double b = from_chars_value(table.cells[0][i + 1]);
            // Gives 1, 0 or -1: for 120 beside 7.5 it is 1 - 0 = 1.
            benchmark::DoNotOptimize((a > b) - (a < b));
        }
    }
    state.SetItemsProcessed(state.iterations() * (MAX_ROWS - 1));
}

// The long and short benchmarks share one table, so each fills it again, before the timed loop and
// therefore outside the measurement.
void BM_compare_numbers_long(benchmark::State& state)
{
    fill_worst_case(numbers, ColumnKind::numeric, SortDirection::decreasing);
    compare_numbers_on(state, numbers);
}

void BM_two_from_chars_long(benchmark::State& state)
{
    fill_worst_case(numbers, ColumnKind::numeric, SortDirection::decreasing);
    two_from_chars_on(state, numbers);
}

void BM_compare_numbers_short(benchmark::State& state)
{
    fill_short_pairs(numbers);
    compare_numbers_on(state, numbers);
}

void BM_two_from_chars_short(benchmark::State& state)
{
    fill_short_pairs(numbers);
    two_from_chars_on(state, numbers);
}

void BM_compare_text_long_prefix(benchmark::State& state)
{
    // The first pair differs in case and in the last digit, the second in case alone, and in the
    // third one text stops at 27 characters where the other has 28. Ignoring case, no pair differs
    // before its 28th character.
    static const char pairs[][2][CELL_SIZE] = {
        {"Shelf-Nut-Bolt-Washer-No0001", "shelf-nut-bolt-washer-no0002"},
        {"SHELF-NUT-BOLT-WASHER-NO0001", "Shelf-Nut-Bolt-Washer-No0001"},
        {"Shelf-Nut-Bolt-Washer-No000", "Shelf-Nut-Bolt-Washer-No0001"},
    };
    // No item count is set, so the time shown is for all three comparisons together.
    for (auto _ : state) {
        for (const auto& pair : pairs)
            benchmark::DoNotOptimize(compare_text(pair[0], pair[1]));
    }
}

// The unsorted table is kept here and only copied from, while work is the one that gets sorted.
ColumnTable pristine;
ColumnTable work;

void sort_worst_case(benchmark::State& state, ColumnKind kind, SortDirection direction)
{
    fill_worst_case(pristine, kind, direction);
    for (auto _ : state) {
        // sort_table works in place, so without a fresh copy the second iteration would start from
        // a sorted table. The copy is inside the timed loop and counts towards the result.
        std::memcpy(&work, &pristine, sizeof work);
        sort_table(work);
        benchmark::DoNotOptimize(work.cells[0][0][0]);
    }
}

void BM_sort_table_numeric_worst(benchmark::State& state)
{
    // These keys increase with the row, so decreasing order makes the sort start from the exact
    // reverse.
    sort_worst_case(state, ColumnKind::numeric, SortDirection::decreasing);
}

void BM_sort_table_alphabetic_worst(benchmark::State& state)
{
    // The text keys run the other way, decreasing with the row, so here increasing order is the
    // worst.
    sort_worst_case(state, ColumnKind::alphabetic, SortDirection::increasing);
}

// Only the conversions that the numeric sort makes, in its order of keys
// but without exchanging anything: the floor under that sort's cost.
void BM_worst_case_conversions(benchmark::State& state)
{
    fill_worst_case(pristine, ColumnKind::numeric, SortDirection::decreasing);
    for (auto _ : state) {
        // These bounds must agree with WORST_CASE_CONVERSIONS, which gives the item count below:
        // with 100 rows, 100 passes of 99 pairs make 19800 conversions.
        for (int pass = 0; pass < MAX_ROWS; ++pass) {
            for (int i = 0; i + 1 < MAX_ROWS; ++i) {
                benchmark::DoNotOptimize(numeric_value(pristine.cells[0][i]));
                benchmark::DoNotOptimize(numeric_value(pristine.cells[0][i + 1]));
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * WORST_CASE_CONVERSIONS);
}

// The function names registered here are the keys main looks up for its ratios, so a renamed
// benchmark must be renamed there too.
BENCHMARK(BM_numeric_value_short);
BENCHMARK(BM_from_chars_short);
BENCHMARK(BM_numeric_value_long);
BENCHMARK(BM_from_chars_long);
BENCHMARK(BM_compare_numbers_short);
BENCHMARK(BM_two_from_chars_short);
BENCHMARK(BM_compare_numbers_long);
BENCHMARK(BM_two_from_chars_long);
BENCHMARK(BM_compare_text_long_prefix);
// The recorded times are in each benchmark's own unit, so two that are divided by each other must
// share one, as this and the next do.
BENCHMARK(BM_sort_table_numeric_worst)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_worst_case_conversions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sort_table_alphabetic_worst)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's CPU time per iteration for the ratios: the median
// when the benchmarks are repeated, else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpu_time;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // The library reports aggregates after the single runs and under the same run_name, so
            // the median overwrites what those runs stored. Means and deviations are passed over.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                cpu_time[run.run_name.str()] = run.GetAdjustedCPUTime();
        }
        // The base class prints the usual table; without this call only the ratios would appear.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Initialize removes the library's own flags from argv, so whatever is left after it is
    // unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    // Must come before the benchmarks run, since the sort writes to stdout while it is being
    // timed.
    if (std::freopen("/dev/null", "w", stdout) == nullptr)
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Prints nothing when either benchmark did not run, for instance because a filter left it out,
    // or when the divisor is zero.
    const auto ratio = [&](const char* over, const char* under) {
        const auto a = reporter.cpu_time.find(over);
        const auto b = reporter.cpu_time.find(under);
        if (a != reporter.cpu_time.end() && b != reporter.cpu_time.end() && b->second > 0)
            std::cerr << over << " / " << under << " = " << a->second / b->second << '\n';
    };
    ratio("BM_numeric_value_short", "BM_from_chars_short");
    ratio("BM_numeric_value_long", "BM_from_chars_long");
    ratio("BM_compare_numbers_short", "BM_two_from_chars_short");
    ratio("BM_compare_numbers_long", "BM_two_from_chars_long");
    ratio("BM_sort_table_numeric_worst", "BM_worst_case_conversions");
    benchmark::Shutdown();
    return 0;
}
