#include "table/data_file.hpp"

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "console/code_text.hpp"
#include "console/console.hpp"
#include "console/end_run.hpp"
#include "files/folder.hpp"
#include "table/data_reasons.hpp"
#include "table/numeric.hpp"

#if !__STDC_HOSTED__
// The runtime's stream record, whose buffer the skipping below reads.
#include "dos/handles.hpp"
#include "dos/text_file.hpp"
#endif

namespace {

CODE_TEXT constexpr char NOT_OPENED[] = "FAILED TO OPEN DATA FILE: %s\n";
CODE_TEXT constexpr char TOO_MANY_ROWS[] = "More than maximum (%d) data items in data file\n";
CODE_TEXT constexpr char NOT_READ[] = "FAILED TO READ DATA FILE: %s\n";
CODE_TEXT constexpr char LONG_FIELD[] = "Line %lld of data file has a field longer than %d characters\n";

// A header value: the first field, truncated toward zero. A value beyond
// 16 bits is kept as the nearest 16-bit one and flagged, since converting
// it as it is would be undefined.
//
// The field is copied out so that the number ends where the field does: a
// tab separates fields but is white space to the conversion. The copy is
// as large as the piece the field lies in, so that even a field that fills
// the whole piece leaves room for its terminator.
std::int16_t header_value(const char (&line)[LINE_PIECE + 1], bool& overflow)
{
    FieldSplitter fields{line};
    const std::string_view field = next_field(fields);
    char text[sizeof line];
    std::memcpy(text, field.data(), field.size());
    text[field.size()] = '\0';

    const double value = std::trunc(numeric_value(text));
    overflow = !(value >= INT16_MIN && value <= INT16_MAX);
    if (overflow)
        return value < 0 ? INT16_MIN : INT16_MAX;
    return static_cast<std::int16_t>(value);
}

// Stores the fields of `line` as a new row. Returns false, storing nothing
// more, at a field longer than its cell.
bool store_row(ColumnTable& table, const char* line)
{
    const int row = table.row_count;
    FieldSplitter fields{line};
    // The first field goes to column 1 whatever the column count says.
    for (int column = 0; column == 0 || column < stored_columns(table); ++column) {
        const std::string_view field = next_field(fields);
        if (field.size() > LONGEST_FIELD)
            return false;
        char* cell = table.cells[column][row];
        std::memset(cell, 0, CELL_SIZE);
        std::memcpy(cell, field.data(), field.size());
    }
    ++table.row_count;
    return true;
}

bool is_separator(char c) { return c == ',' || c == '\t' || c == ';'; }

// What the file's first bytes, all still ahead of the reading, show of its
// form.
DataForm form_of(const TextReader& text)
{
    const unsigned char* const first = text.ahead;
    if (text.ahead_count == 0)
        return DataForm::empty;
    if (text.ahead_count >= 2 && ((first[0] == 0xFF && first[1] == 0xFE) || (first[0] == 0xFE && first[1] == 0xFF)))
        return DataForm::utf16;
    // Without a byte-order mark, ASCII text in UTF-16 has a zero byte beside
    // each character's code, on the same side in every pair. A NUL in plain
    // text is no sign of it: only pairs of that shape over several
    // characters are.
    const int pairs = text.ahead_count / 2;
    for (int zero = 0; zero < 2 && pairs >= 2; ++zero) {
        int pair = 0;
        while (pair < pairs && first[2 * pair + zero] == 0 && first[2 * pair + 1 - zero] != 0)
            ++pair;
        if (pair == pairs)
            return DataForm::utf16;
    }
    return DataForm::text;
}

#if __STDC_HOSTED__
constexpr int BLOCK = sizeof TextReader::block - 32;
#endif

}  // namespace

namespace {

#if __STDC_HOSTED__

// Fills the block anew; false at the end of the file or after a failed
// read, when the C library may well read on and succeed, which would leave
// out what it failed to read.
bool refill(TextReader& text)
{
    text.next = 0;
    text.filled = std::ferror(text.file) ? 0 : static_cast<int>(std::fread(text.block, 1, BLOCK, text.file));
    return text.filled > 0;
}

#endif

// The next byte of the file, as getc gives it.
int take_byte(TextReader& text)
{
#if __STDC_HOSTED__
    if (text.next == text.filled && !refill(text))
        return EOF;
    return text.block[text.next++];
#else
    return read_byte(text.file);
#endif
}

// Moves the bytes that only go into the piece from the file to it, from
// `count` on, until the piece is full or another byte comes, which it takes
// and returns; when the piece is full, it returns its last byte.
int take_plain_bytes(TextReader& text, char (&piece)[LINE_PIECE + 1], int& count)
{
#if __STDC_HOSTED__
    // Counted in locals, which the piece's bytes cannot alias.
    int taken = count;
    for (;;) {
        if (text.next == text.filled && !refill(text)) {
            count = taken;
            return EOF;
        }
        const unsigned char* const block = text.block;
        int next = text.next;
        const int filled = text.filled;
#if defined(__SSE2__)
        // Sixteen bytes a step, stored whole: what follows the stop is
        // written over later or lies past the piece's end.
        while (taken + 16 <= LINE_PIECE && next + 16 <= filled) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + next));
            const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, _mm_set1_epi8('\r')), bytes);
            const __m128i end = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(END_OF_TEXT));
            const auto stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, end)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(piece + taken), bytes);
            if (stops != 0) {
                const int plain = std::countr_zero(stops);
                taken += plain;
                next += plain;
                break;
            }
            taken += 16;
            next += 16;
        }
#endif
        for (; next < filled && taken < LINE_PIECE; ++next) {
            if (!is_plain_byte(block[next]))
                break;
            piece[taken++] = static_cast<char>(block[next]);
        }
        if (taken == LINE_PIECE) {
            text.next = next;
            count = taken;
            return static_cast<unsigned char>(piece[LINE_PIECE - 1]);
        }
        if (next < filled) {
            text.next = next + 1;
            count = taken;
            return block[next];
        }
        text.next = next;
    }
#else
    int c = EOF;
    std::FILE* const file = text.file;
    do {
        c = read_byte(file);
        if (!is_plain_byte(c))
            break;
        piece[count++] = static_cast<char>(c);
    } while (count < LINE_PIECE);
    return c;
#endif
}

int next_byte(TextReader& text)
{
    if (text.ahead_next < text.ahead_count) {
        const int c = text.ahead[text.ahead_next++];
        if (text.ahead_next == text.ahead_count)
            text.ahead_next = text.ahead_count = 0;
        return c;
    }
    return take_byte(text);
}

// Gives back `c`, the byte next_byte gave last: where it came from the bytes
// ahead, they still hold it.
void give_back(TextReader& text, int c)
{
    if (text.ahead_next > 0) {
        --text.ahead_next;
        return;
    }
    text.ahead[0] = static_cast<unsigned char>(c);
    text.ahead_count = 1;
}

// What a byte `c` that may end a line or the text gives the piece.
int after_byte(TextReader& text, int c)
{
    if (c == '\r') {
        const int after = next_byte(text);
        if (after == '\n')
            return '\n';
        // A CR alone is an ordinary character; whatever followed it is
        // read next. A read that failed here must still end the text:
        // the C library may well succeed at the next one.
        if (after != EOF)
            give_back(text, after);
        else if (std::ferror(text.file))
            return EOF;
    }
    if (c == EOF || c == END_OF_TEXT) {
        text.ended = true;
        return EOF;
    }
    return c;
}

// What both markers end with: a line without it holds neither.
constexpr const char* MARKERS_END = "OFDATA";
constexpr int MARKERS_END_LENGTH = 6;
static_assert(
    std::string_view(START_MARKER).ends_with(MARKERS_END) && std::string_view(END_MARKER).ends_with(MARKERS_END));
static_assert(std::string_view(MARKERS_END).size() == MARKERS_END_LENGTH);

#if defined(__SSE2__) && __STDC_HOSTED__

// Whether MARKERS_END begins at `at`, of which `count` bytes can be read.
bool markers_end_at(const unsigned char* at, std::ptrdiff_t count)
{
    if (count < MARKERS_END_LENGTH)
        return false;
    for (int i = 0; i < MARKERS_END_LENGTH; ++i) {
        if (at[i] != static_cast<unsigned char>(MARKERS_END[i]))
            return false;
    }
    return true;
}

#endif

#if !__STDC_HOSTED__
// The program's FILE is the runtime's record (dos/stdio.cpp), whose buffer
// holds all that was read but not taken: the reader gives a byte back to
// its own bytes ahead, never to the stream.
dos::TextFile& runtime_file(const TextReader& text) { return *reinterpret_cast<dos::TextFile*>(text.file); }
#endif

// The bytes read from the file but not yet taken, which follow whatever
// the reader holds ahead: the block, or on DOS the runtime's own buffer.
struct Held {
    const unsigned char* bytes;
    int count;
};

Held held_bytes(const TextReader& text)
{
#if __STDC_HOSTED__
    return {text.block + text.next, text.filled - text.next};
#else
    const dos::TextFile& file = runtime_file(text);
    return {reinterpret_cast<const unsigned char*>(file.buffer) + file.next, static_cast<int>(file.filled - file.next)};
#endif
}

void take_held(TextReader& text, int count)
{
#if __STDC_HOSTED__
    text.next += count;
#else
    runtime_file(text).next += static_cast<unsigned>(count);
#endif
}

// Moves the bytes held to the start of the buffer and reads the file's
// next ones after them, as the next byte taken would read them; false
// where none come, or where the bytes held fill the buffer. A line that a
// buffer's end cuts is then held whole.
bool hold_more(TextReader& text)
{
#if __STDC_HOSTED__
    const int kept = text.filled - text.next;
    if (kept == BLOCK || std::ferror(text.file))
        return false;
    std::memmove(text.block, text.block + text.next, static_cast<std::size_t>(kept));
    text.next = 0;
    const auto count
        = static_cast<int>(std::fread(text.block + kept, 1, static_cast<std::size_t>(BLOCK - kept), text.file));
    text.filled = kept + count;
    return count > 0;
#else
    // As the runtime's own reading does, but for the bytes kept.
    dos::TextFile& file = runtime_file(text);
    const unsigned kept = file.filled - file.next;
    if (kept == dos::FILE_BUFFER_SIZE || file.error || file.at_end)
        return false;
    std::memmove(file.buffer, file.buffer + file.next, kept);
    file.next = 0;
    file.filled = kept;
    const int count = dos::read_handle(file.handle, file.buffer + kept, dos::FILE_BUFFER_SIZE - kept);
    if (count <= 0) {
        file.error = count < 0;
        file.at_end = count == 0;
        return false;
    }
    file.filled += static_cast<unsigned>(count);
    return true;
#endif
}

// Whether a run passes over the line that `line` begins, which holds its
// LF, for what its start shows: before the start marker any line, after it
// a comment, which is empty or begins with ; once trimmed.
bool may_skip(const unsigned char* line, bool started)
{
    if (started && *line != ';') {
        while (*line != '\n' && is_white_space(static_cast<char>(*line)))
            ++line;
        return *line == ';' || *line == '\n';
    }
    return true;
}

// Whether a line of `length` bytes, its LF included, is too long to be
// skipped whole: after the start marker, a piece after its first that
// holds more than the line end would be read as a line of its own. A CR
// before the LF is one character with it.
bool too_long(const unsigned char* line, int length, bool started)
{
    return started && length > LINE_PIECE + 1 && length - (line[length - 2] == '\r' ? 2 : 1) > LINE_PIECE;
}

// Takes, from the start of a line, the whole lines that a run passes over
// without a look at their pieces, as far as the bytes held go, and returns
// how many, setting `cut` where it stopped at a line that they do not hold
// whole: before the start marker every line without a marker, after it
// every comment line that fits one piece. A piece of them would change
// nothing that the reader or the check keeps. The rest are read piece by
// piece, as are the lines that hold a NUL, which ends a piece's text early,
// a Ctrl-Z, which ends the text, or what may be a marker: any doubt leaves
// a line to the pieces.
#if defined(__SSE2__) && __STDC_HOSTED__

// skip_held's search with SSE2, for the bytes held at `bytes`, `count` of
// them: it returns where the lines it takes end, and counts them in
// `skipped`. The held bytes go 32 at a time, whatever lines they hold, with
// a bit for each control byte, all below Ctrl-Z, and each O. The block has
// room for a look past its end, where nothing found counts. A data line is
// mostly told at its first byte. One search for each side of the start
// marker, which then tests nothing of it.
template <bool STARTED> int skip_with_sse2(const unsigned char* bytes, int count, LineCount& skipped, bool& cut)
{
    const auto stops_in = [](const unsigned char* at) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(chunk, _mm_set1_epi8(END_OF_TEXT)), chunk);
        return _mm_or_si128(low, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(MARKERS_END[0])));
    };
    const auto data_line = [&](int at) {
        return STARTED && at < count && bytes[at] != ';' && !is_white_space(static_cast<char>(bytes[at]));
    };
    LineCount lines = 0;
    int start = 0;
    bool whole = false;
    if (!data_line(0)) {
        for (int at = 0; at < count; at += 32) {
            const auto first = static_cast<unsigned>(_mm_movemask_epi8(stops_in(bytes + at)));
            const auto second = static_cast<unsigned>(_mm_movemask_epi8(stops_in(bytes + at + 16)));
            for (unsigned stops = first | second << 16; stops != 0; stops &= stops - 1) {
                const int i = at + std::countr_zero(stops);
                if (i >= count)
                    goto cut_short;
                const unsigned char c = bytes[i];
                if (c == '\n') {
                    if (!may_skip(bytes + start, STARTED) || too_long(bytes + start, i + 1 - start, STARTED))
                        goto done;
                    ++lines;
                    start = i + 1;
                    if (data_line(start))
                        goto done;
                } else if (c == '\0' || c == END_OF_TEXT || markers_end_at(bytes + i, count - i)) {
                    goto done;
                }
            }
        }
    cut_short:
        whole = true;
    }
done:
    skipped = lines;
    cut = whole;
    return start;
}

#endif

LineCount skip_held(TextReader& text, bool started, bool& cut)
{
    const Held held = held_bytes(text);
    const unsigned char* const bytes = held.bytes;
    const int count = held.count;
    LineCount skipped = 0;
    // Where the line being looked at starts.
    int start = 0;
    cut = true;
#if defined(__SSE2__) && __STDC_HOSTED__
    start = started ? skip_with_sse2<true>(bytes, count, skipped, cut)
                    : skip_with_sse2<false>(bytes, count, skipped, cut);
#else
    // A search of the library for each byte that matters, which on DOS is
    // one string instruction: ZEPHRIN.COM has room for little more. A line
    // with an O, with which what both markers end with begins, is left to
    // the pieces.
    for (;;) {
        const unsigned char* const line = bytes + start;
        const auto* const end = static_cast<const unsigned char*>(std::memchr(line, '\n', count - start));
        if (end == nullptr)
            break;
        cut = false;
        const auto length = static_cast<std::size_t>(end - line);
        if (!may_skip(line, started) || too_long(line, static_cast<int>(length) + 1, started)
            || std::memchr(line, '\0', length) != nullptr || std::memchr(line, END_OF_TEXT, length) != nullptr
            || std::memchr(line, MARKERS_END[0], length) != nullptr)
            break;
        ++skipped;
        start += static_cast<int>(length) + 1;
        cut = true;
    }
#endif
    take_held(text, start);
    return skipped;
}

// Skips lines as skip_held does, from the start of a line, through as many
// of the file's blocks as they fill. Out of line: inlined, it takes more of
// ZEPHRIN.COM's room than it saves time.
[[gnu::noinline]] LineCount skip_lines(TextReader& text, bool started)
{
    if (text.ahead_count != 0 || text.ended)
        return 0;
    LineCount skipped = 0;
    for (;;) {
        bool cut = false;
        skipped += skip_held(text, started, cut);
        if (!cut || !hold_more(text))
            return skipped;
    }
}

// Whether the next line may be one to skip, as far as its first byte held
// tells: a data line mostly shows at once that it is none, which spares it
// the call.
inline bool may_skip_next(const TextReader& text, bool started)
{
#if __STDC_HOSTED__
    if (started && text.next < text.filled) {
        const unsigned char first = text.block[text.next];
        return first == ';' || is_white_space(static_cast<char>(first));
    }
#else
    static_cast<void>(text);
    static_cast<void>(started);
#endif
    return true;
}

}  // namespace

void start_reading(TextReader& text, std::FILE* file)
{
    text.file = file;
    text.ahead_next = 0;
    text.ahead_count = 0;
    text.ended = false;
#if __STDC_HOSTED__
    text.next = 0;
    text.filled = 0;
    // What a look past the bytes read finds is never used, but it is set.
    std::memset(text.block, 0, sizeof text.block);
#endif
    while (text.ahead_count < FIRST_BYTES) {
        const int c = take_byte(text);
        if (c == EOF)
            break;
        text.ahead[text.ahead_count++] = static_cast<unsigned char>(c);
    }
}

PieceEnd read_piece(TextReader& text, char (&piece)[LINE_PIECE + 1], int& length, bool& nul)
{
    // Counted in a local: the piece's bytes could alias `length`.
    int count = 0;
    nul = false;
    PieceEnd end = PieceEnd::in_line;
    while (count < LINE_PIECE) {
        int c = EOF;
        if (text.ahead_count == 0 && !text.ended) {
            c = take_plain_bytes(text, piece, count);
            if (count == LINE_PIECE)
                break;
            c = after_byte(text, c);
        } else if (!text.ended) {
            c = after_byte(text, next_byte(text));
        }
        if (c == EOF) {
            if (std::ferror(text.file))
                end = PieceEnd::read_error;
            else if (count == 0)
                end = PieceEnd::end_of_text;
            break;
        }
        nul = nul || c == '\0';
        piece[count++] = static_cast<char>(c);
        if (c == '\n') {
            end = PieceEnd::line_end;
            break;
        }
    }
    piece[count] = '\0';
    length = count;
    return end;
}

PieceRole role_of(const char* piece, bool started)
{
    // A line without what both end with holds neither, which one search
    // tells for every data line, and none where the line is shorter: many
    // are, whose search would cost more than the rest of their role.
    int shorter = 0;
    while (shorter < MARKERS_END_LENGTH && piece[shorter] != '\0')
        ++shorter;
    const bool marked = shorter == MARKERS_END_LENGTH && std::strstr(piece, MARKERS_END) != nullptr;
    if (marked && std::strstr(piece, START_MARKER) != nullptr)
        return PieceRole::start_marker;
    if (!started)
        return PieceRole::before_start;
    if (marked && std::strstr(piece, END_MARKER) != nullptr)
        return PieceRole::end_marker;
    if (piece[0] == '\0' || piece[0] == ';')
        return PieceRole::comment;
    return PieceRole::item;
}

namespace {

// trim_line for a text of `length` bytes.
void trim_text(char* text, std::size_t length)
{
    while (length > 0 && is_white_space(text[length - 1]))
        --length;
    text[length] = '\0';
    std::size_t start = 0;
    while (is_white_space(text[start]))
        ++start;
    // Most lines start with their first field.
    if (start > 0)
        std::memmove(text, text + start, length - start + 1);
}

}  // namespace

void trim_line(char* text) { trim_text(text, std::strlen(text)); }

std::string_view next_field(FieldSplitter& splitter)
{
    // A line's first field mostly starts at once, and a later one after a
    // single separator: the search is for longer runs.
    const char* start = splitter.rest;
    if (is_separator(*start))
        start += is_separator(start[1]) ? std::strspn(start, FIELD_SEPARATORS) : 1;
#if __STDC_HOSTED__
    // Most fields are short: a look at each of their first bytes finds the
    // end sooner than the library's search is set up.
    std::size_t length = 0;
    while (length < 4 && start[length] != '\0' && !is_separator(start[length]))
        ++length;
    if (length == 4)
        length += std::strcspn(start + 4, FIELD_SEPARATORS);
#else
    const std::size_t length = std::strcspn(start, FIELD_SEPARATORS);
#endif
    splitter.rest = start + length;
    return {start, length};
}

ReadOutcome read_table(std::FILE* stream, ColumnTable& table, PieceWatcher watcher, void* context)
{
    TextReader text;
    start_reading(text, stream);
    // A file whose first read failed is not known to be empty.
    table.form = std::ferror(stream) ? DataForm::text : form_of(text);
    HeaderState state = HeaderState::reading_count;
    // Counts kind lines; it need not go past the largest 16-bit count.
    int kind_index = 0;
    // Not a long, which has 32 bits on Windows.
    LineCount line = 1;
    char piece[LINE_PIECE + 1];
    table.row_count = 0;
    // The first piece is always read: it shows the watcher the file's form.
    bool line_start = false;

    for (;;) {
        if (line_start && may_skip_next(text, table.saw_start_marker))
            line += skip_lines(text, table.saw_start_marker);
        int length = 0;
        bool nul = false;
        const PieceEnd end = read_piece(text, piece, length, nul);
        if (end == PieceEnd::read_error)
            return {ReadStop::read_error, line};
        if (end == PieceEnd::end_of_text)
            return {ReadStop::end_of_data, line};
        const LineCount piece_line = line;
        line_start = end == PieceEnd::line_end;
        if (line_start)
            ++line;

        // A piece's length is its text's but where a NUL ends that early.
        trim_text(piece, nul ? std::strlen(piece) : static_cast<std::size_t>(length));
        const PieceRole role = role_of(piece, table.saw_start_marker);
        if (watcher != nullptr)
            watcher(context, {piece, length, nul, end, piece_line, role});
        switch (role) {
        case PieceRole::start_marker:
            table.saw_start_marker = true;
            continue;
        case PieceRole::before_start:
        case PieceRole::comment:
            continue;
        case PieceRole::end_marker:
            table.end_line = piece_line;
            return {ReadStop::end_of_data, piece_line};
        case PieceRole::item:
            break;
        }

        switch (state) {
        case HeaderState::reading_count:
            table.column_count = header_value(piece, table.column_count_overflow);
            table.count_line = piece_line;
            kind_index = 0;
            state = HeaderState::reading_kinds;
            break;
        case HeaderState::reading_kinds:
            if (kind_index < MAX_COLUMNS)
                table.kinds[kind_index] = piece[0] == 'a' ? ColumnKind::alphabetic : ColumnKind::numeric;
            if (kind_index <= INT16_MAX)
                ++kind_index;
            if (kind_index == table.column_count)
                state = HeaderState::reading_sort_column;
            break;
        case HeaderState::reading_sort_column:
            table.sort_column = header_value(piece, table.sort_column_overflow);
            table.sort_column_line = piece_line;
            state = HeaderState::reading_direction;
            break;
        case HeaderState::reading_direction:
            table.direction = piece[0] == 'i' ? SortDirection::increasing : SortDirection::decreasing;
            table.header_complete = true;
            state = HeaderState::reading_data;
            break;
        case HeaderState::reading_data:
            if (table.row_count == MAX_ROWS)
                return {ReadStop::table_full, piece_line};
            if (!store_row(table, piece))
                return {ReadStop::long_field, piece_line};
            break;
        }
    }
}

std::FILE* open_data_file(int& error)
{
    std::FILE* file = open_run_file(DATA_FILE_NAME, "r");
    // Kept before anything else can change errno.
    error = errno;
    if (file != nullptr && is_directory(file)) {
        close_run_file(file);
        file = nullptr;
        error = EISDIR;
    }
    return file;
}

ReadResult read_data_file(ColumnTable& table, PieceWatcher watcher, void* context)
{
    int error = 0;
    std::FILE* file = open_data_file(error);
    if (file == nullptr) {
        show_failure(NOT_OPENED, DATA_FILE_NAME);
        tell_open_failure(error);
        return ReadResult::not_opened;
    }

    const ReadOutcome outcome = read_table(file, table, watcher, context);
    switch (outcome.stop) {
    case ReadStop::end_of_data:
        break;
    case ReadStop::table_full:
        show_failure(TOO_MANY_ROWS, MAX_ROWS);
        tell_table_full(outcome.line);
        end_run(1);
    case ReadStop::read_error: {
        const int error = errno;
        show_failure(NOT_READ, DATA_FILE_NAME);
        tell_read_failure(error);
        end_run(1);
    }
    case ReadStop::long_field:
        show_failure(LONG_FIELD, static_cast<long long>(outcome.line), LONGEST_FIELD);
        end_run(1);
    }
    close_run_file(file);
    return ReadResult::ok;
}
