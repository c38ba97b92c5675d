#include "driver/options.hpp"

#include <cstring>

#include "console/code_text.hpp"
#include "console/reason.hpp"
#include "files/folder.hpp"
#include "table/data_file.hpp"

namespace {

CODE_TEXT constexpr char HELP[] = "Usage: zephrin [--check | --help | --version]\n"
                                  "\n"
                                  "Sorts the table in ZEPHRIN.DAT, in the current directory, on the column and in\n"
                                  "the direction that its header names, and writes ZEPHRIN.OUT there with the\n"
                                  "table as read and as sorted. It takes no file name: the names are fixed.\n"
                                  "\n"
                                  "  --check         read ZEPHRIN.DAT as a run would and list, one a line, what\n"
                                  "                  may not read as meant; write nothing, sort nothing\n"
                                  "  -h, --help, /?  show this text\n"
                                  "  --version       show the version and the licence\n"
                                  "\n"
                                  "Exit status: 0 when the run succeeded (or --check found nothing), 1 when it\n"
                                  "failed (or --check found something), 2 when the command line was wrong.\n"
                                  "\n"
#if __STDC_HOSTED__
                                  "The manual: man zephrin, or README.TXT where the program was unzipped.\n";
#else
                                  // DOS has no manual pages.
                                  "The manual: README.TXT where the program was unzipped.\n";
#endif
CODE_TEXT constexpr char VERSION[] = "zephrin " ZEPHRIN_VERSION "\n"
                                     "MIT licence: Copyright the zephrin developers\n";
CODE_TEXT constexpr char UNKNOWN[] = "%s is no option, and the program takes no file name: zephrin --help lists "
                                     "what it takes";
CODE_TEXT constexpr char NAMES_THE_DATA_FILE[] = "the program reads %s by itself: run zephrin alone";
CODE_TEXT constexpr char NAMES_A_FILE[] = "the program takes no file name and reads only %s: copy %s there "
                                          "(%s) and run zephrin alone";
CODE_TEXT constexpr char TOO_MANY[] = "one option at a time: zephrin --help lists them";

// The options, as a user types them; DOS and Windows users type /? by habit.
CODE_TEXT constexpr char OPTIONS[][10] = {"--help", "-h", "/?", "--version", "--check"};
constexpr Request REQUESTS[] = {Request::help, Request::help, Request::help, Request::version, Request::check};
static_assert(sizeof OPTIONS / sizeof *OPTIONS == sizeof REQUESTS / sizeof *REQUESTS);

// Whether `argument` is `option`. DOS users type in capitals as often as
// not, and DOS takes every other word in any case: there an option is too.
bool is_option(const char* argument, const char* option)
{
#if __STDC_HOSTED__
    return std::strcmp(argument, option) == 0;
#else
    for (;; ++argument, ++option) {
        const char c = *argument >= 'A' && *argument <= 'Z' ? static_cast<char>(*argument - 'A' + 'a') : *argument;
        if (c != *option)
            return false;
        if (c == '\0')
            return true;
    }
#endif
}

// A file named on the command line is the commonest mistake: the user means
// it to be sorted, and is told how.
void tell_unknown(const char* argument)
{
    char command[160];
    if (std::strcmp(argument, DATA_FILE_NAME) == 0)
        tell_mistake(NAMES_THE_DATA_FILE, DATA_FILE_NAME);
    else if (names_a_file(argument) && copy_command(argument, DATA_FILE_NAME, command, sizeof command))
        tell_mistake(NAMES_A_FILE, DATA_FILE_NAME, argument, command);
    else
        tell_mistake(UNKNOWN, argument);
}

}  // namespace

Request read_arguments(int argc, const char* const* argv)
{
    if (argc <= 1)
        return Request::run;
    if (argc > 2) {
        tell_mistake(TOO_MANY);
        return Request::mistake;
    }
    // Walked by its own bounds: no count or index to get wrong.
    for (const auto& name : OPTIONS) {
        char option[sizeof name];
        if (is_option(argv[1], copy_code_text(option, name, sizeof option)))
            return REQUESTS[&name - OPTIONS];
    }
    tell_unknown(argv[1]);
    return Request::mistake;
}

void show_help() { show_code_text(HELP); }

void show_version() { show_code_text(VERSION); }
