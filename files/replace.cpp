#include "files/replace.hpp"

void name_new_file(char* extension, int attempt)
{
    if (attempt == 0) {
        extension[1] = '$';
        extension[2] = '$';
        return;
    }
    extension[1] = static_cast<char>('0' + attempt / 10);
    extension[2] = static_cast<char>('0' + attempt % 10);
}
