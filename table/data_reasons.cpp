#include "table/data_reasons.hpp"

#include "console/code_text.hpp"
#include "console/reason.hpp"
#include "files/folder.hpp"
#include "table/data_file.hpp"

#if __STDC_HOSTED__

namespace {

// DOS tells no reasons (console/reason.hpp), and has no room for their texts.
CODE_TEXT constexpr char CANNOT_OPEN[] = "cannot open %s";
CODE_TEXT constexpr char CANNOT_READ[] = "cannot read %s";
CODE_TEXT constexpr char OTHER_CASE[] = "there is a %s here: rename it %s, in capitals, for the program to find it";

}  // namespace

void tell_open_failure(int error)
{
    tell_system_reason(error, CANNOT_OPEN, DATA_FILE_NAME);
    // A name of 8.3 characters and a little more is all that can match.
    char found[16];
    if (reasons_told() && find_name_in_other_case(DATA_FILE_NAME, found, sizeof found))
        tell_reason(OTHER_CASE, found, DATA_FILE_NAME);
}

void tell_read_failure(int error) { tell_system_reason(error, CANNOT_READ, DATA_FILE_NAME); }

#else

void tell_open_failure(int) { }

void tell_read_failure(int) { }

#endif
