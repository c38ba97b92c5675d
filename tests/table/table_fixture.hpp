#pragma once
// Reads a data file's text into a fresh table, as the reader sees a file.
#include <cstdio>
#include <memory>
#include <string>

#include "table/data_file.hpp"
#include "tests/scratch_file.hpp"

struct ReadText {
    std::unique_ptr<ColumnTable> table = std::make_unique<ColumnTable>();
    ReadOutcome outcome{};

    explicit ReadText(const std::string& text)
    {
        const ScratchFile file;
        std::fwrite(text.data(), 1, text.size(), file.stream);
        std::rewind(file.stream);
        outcome = read_table(file.stream, *table);
    }

    int rows() const { return table->row_count; }
    std::string cell(int column, int row) const { return table->cells[column - 1][row]; }
};

// A header for `columns` alphabetic columns, sorted increasing on column 1.
inline std::string header(int columns)
{
    // Appended, not "literal" + string: g++ 12 for i686 warns falsely of
    // overlapping copies in that operator.
    std::string text = "STARTOFDATA\n";
    text += std::to_string(columns) + "\n";
    for (int i = 0; i < columns; ++i)
        text += "a\n";
    return text + "1\ni\n";
}
