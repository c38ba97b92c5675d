#include "files/replace.hpp"

void name_new_file(char* extension, int attempt)
{
    // The first try is NEW_FILE_NAME as it stands.
    if (attempt == 0)
        return;
    extension[1] = static_cast<char>('0' + attempt / 10);
    extension[2] = static_cast<char>('0' + attempt % 10);
}
