#include "table/data_reasons.hpp"

#include <cerrno>
#include <cstring>

#include "console/code_text.hpp"
#include "console/reason.hpp"
#include "files/folder.hpp"
#include "table/data_file.hpp"

namespace {

CODE_TEXT constexpr char TABLE_FULL[] = "%s:%lld: a table holds %d data lines, and this is one more";

}  // namespace

void tell_table_full(LineCount line)
{
    tell_reason(TABLE_FULL, DATA_FILE_NAME, static_cast<long long>(line), MAX_ROWS);
}

#if __STDC_HOSTED__

namespace {

// DOS tells no reasons (console/reason.hpp), and has no room for their texts.
CODE_TEXT constexpr char CANNOT_OPEN[] = "cannot open %s";
CODE_TEXT constexpr char CANNOT_OPEN_IN[] = "cannot open %s in %s";
CODE_TEXT constexpr char CANNOT_READ[] = "cannot read %s";
CODE_TEXT constexpr char RENAME[] = "there is a %s here: rename it %s, %s, for the program to find it";
CODE_TEXT constexpr char OTHER_EXTENSION[] = "there is a %s here: if it holds the table, rename it %s";
CODE_TEXT constexpr char IN_CAPITALS[] = "in capitals";
CODE_TEXT constexpr char WITHOUT[] = "without the ";
CODE_TEXT constexpr char BLANKS[] = "blanks";
CODE_TEXT constexpr char AND[] = " and ";

// Enough for the names a user would take for the data file's; longer ones
// are no near miss.
constexpr int NAME_ROOM = 40;
// Beyond a few, a listing of near misses hides the one that matters.
constexpr int MAX_NEAR_MISSES = 4;

constexpr int BASE_LENGTH = sizeof "ZEPHRIN" - 1;
constexpr int NAME_LENGTH = sizeof "ZEPHRIN.DAT" - 1;
// Extensions as systems and editors add them: .txt, .csv, .dat.
constexpr int MAX_EXTENSION = 4;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_ignoring_case(const char* a, const char* b, int length)
{
    for (int i = 0; i < length; ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

// An extension that an editor or a save dialogue might have put there: a
// few letters or digits after the point.
bool is_extension(const char* text, int length)
{
    if (length < 2 || length > MAX_EXTENSION + 1 || text[0] != '.')
        return false;
    for (int i = 1; i < length; ++i) {
        const char c = upper(text[i]);
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void append(char* text, int size, const char* code_text)
{
    const int used = static_cast<int>(std::strlen(text));
    copy_code_text(text + used, code_text, size - used);
}

// One name of the folder against the data file's: the same name in another
// case, with blanks around it or an extension added (Notepad's .txt, which
// Explorer hides), or the program's name with another extension. Each is
// told with what to change.
bool tell_near_miss(const char* name, void* context)
{
    int& told = *static_cast<int*>(context);
    const int length = static_cast<int>(std::strlen(name));
    if (length >= NAME_ROOM)
        return true;
    int start = 0;
    int end = length;
    while (start < end && name[start] == ' ')
        ++start;
    while (end > start && name[end - 1] == ' ')
        --end;
    const char* trimmed = name + start;
    const int trimmed_length = end - start;
    // A name with blanks is quoted, so that the user sees where they stand.
    const bool blanks = start > 0 || end < length;
    char shown[NAME_ROOM + 2];
    shown[0] = '"';
    std::memcpy(shown + 1, name, static_cast<std::size_t>(length));
    shown[length + 1] = '"';
    shown[length + 2] = '\0';
    const char* const as_shown = blanks ? shown : shown + 1;
    if (!blanks)
        shown[length + 1] = '\0';

    const bool named = trimmed_length >= NAME_LENGTH && same_ignoring_case(trimmed, DATA_FILE_NAME, NAME_LENGTH);
    const int added_length = trimmed_length - NAME_LENGTH;
    if (named && (added_length == 0 || is_extension(trimmed + NAME_LENGTH, added_length))) {
        const bool other_case = std::memcmp(trimmed, DATA_FILE_NAME, NAME_LENGTH) != 0;
        if (!other_case && !blanks && added_length == 0)
            return true;
        // What to change, as "in capitals", "without the .txt" and
        // "without the blanks", joined by "and".
        char changes[64] = "";
        if (other_case)
            append(changes, sizeof changes, IN_CAPITALS);
        if (added_length > 0) {
            if (changes[0] != '\0')
                append(changes, sizeof changes, AND);
            append(changes, sizeof changes, WITHOUT);
            const int used = static_cast<int>(std::strlen(changes));
            std::memcpy(changes + used, trimmed + NAME_LENGTH, static_cast<std::size_t>(added_length));
            changes[used + added_length] = '\0';
        }
        if (blanks) {
            if (changes[0] != '\0')
                append(changes, sizeof changes, AND);
            append(changes, sizeof changes, WITHOUT);
            append(changes, sizeof changes, BLANKS);
        }
        tell_reason(RENAME, as_shown, DATA_FILE_NAME, changes);
    } else if (trimmed_length > BASE_LENGTH && same_ignoring_case(trimmed, DATA_FILE_NAME, BASE_LENGTH + 1)
        && is_extension(trimmed + BASE_LENGTH, trimmed_length - BASE_LENGTH)) {
        tell_reason(OTHER_EXTENSION, as_shown, DATA_FILE_NAME);
    } else {
        return true;
    }
    return ++told < MAX_NEAR_MISSES;
}

// Whether a path can be shown as it is: a control byte in it would act on
// the terminal instead.
bool printable(const char* text)
{
    for (; *text != '\0'; ++text) {
        const auto byte = static_cast<unsigned char>(*text);
        if (byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

}  // namespace

void tell_open_failure(int error)
{
    // A missing file is looked for where the user may not think the program
    // looks, and may stand beside it under a name that passes for its own.
    char folder[256];
    if (error == ENOENT && current_folder(folder, sizeof folder) && printable(folder))
        tell_system_reason(error, CANNOT_OPEN_IN, DATA_FILE_NAME, folder);
    else
        tell_system_reason(error, CANNOT_OPEN, DATA_FILE_NAME);
    if (error == ENOENT) {
        int told = 0;
        visit_folder_names(tell_near_miss, &told);
    }
}

void tell_read_failure(int error) { tell_system_reason(error, CANNOT_READ, DATA_FILE_NAME); }

#else

void tell_open_failure(int) { }

void tell_read_failure(int) { }

#endif
