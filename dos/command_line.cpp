#include "dos/command_line.hpp"

namespace dos {

int split_command_tail(const char* tail, int length, CommandWords& words)
{
    int count = 0;
    int at = 0;
    for (;;) {
        while (at < length && (tail[at] == ' ' || tail[at] == '\t'))
            ++at;
        if (at == length || tail[at] == '\r')
            break;
        if (count == MAX_WORDS) {
            ++count;
            break;
        }
        char* word = words.text[count];
        int kept = 0;
        for (; at < length && tail[at] != ' ' && tail[at] != '\t' && tail[at] != '\r'; ++at) {
            if (kept < WORD_ROOM - 1)
                word[kept++] = tail[at];
        }
        word[kept] = '\0';
        words.argv[++count] = word;
    }
    // The name DOS does not give: an empty text, as argv[0] may be.
    words.text[MAX_WORDS - 1][WORD_ROOM - 1] = '\0';
    words.argv[0] = &words.text[MAX_WORDS - 1][WORD_ROOM - 1];
    if (count <= MAX_WORDS)
        words.argv[count + 1] = nullptr;
    return count + 1;
}

}  // namespace dos

namespace {

dos::CommandWords command_words;

}  // namespace

// Called by start.S before main, while the program segment prefix, which
// lies in the code's segment, is as DOS filled it.
extern "C" int dos_read_command_line(char*** argv)
{
    char tail[127];
    int length = 0;
    asm("movzbl %%cs:0x80, %0" : "=r"(length));
    if (length > static_cast<int>(sizeof tail))
        length = sizeof tail;
    for (int i = 0; i < length; ++i)
        asm("movb %%cs:0x81(%1), %0" : "=q"(tail[i]) : "r"(i));
    *argv = command_words.argv;
    return dos::split_command_tail(tail, length, command_words);
}
