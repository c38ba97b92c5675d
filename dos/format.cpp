/*
 * Walks a format string once, passing plain characters and converted arguments one by one through
 * a counter that wraps the caller's sink. Nothing is buffered beyond one number's digits, so
 * output length has no limit here.
 */
#include "dos/format.hpp"

namespace dos {

namespace {

    struct Counter {
        FormatSink sink;
        int written;
    };

    void put(Counter& out, char c)
    {
        out.sink.put(out.sink.context, c);
        // Counts characters handed over, not those stored: the sink returns nothing, so print_to
        // checks the file's error flag itself.
        ++out.written;
    }

    void put_text(Counter& out, const char* text)
    {
        for (; *text != '\0'; ++text)
            put(out, *text);
    }

    void put_decimal(Counter& out, long long value)
    {
        // Digits from an unsigned magnitude, so that the most negative value,
        // which has no positive counterpart, comes out right.
        unsigned long long magnitude = static_cast<unsigned long long>(value);
        if (value < 0) {
            put(out, '-');
            magnitude = 0 - magnitude;
        }
        // A 64-bit magnitude has at most 20 digits.
        char digits[24];
        int count = 0;
        // Tests after the first digit, so that 0 still prints "0".
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        // Digits were stored lowest first: 105 is held as 5, 0, 1 and written backwards.
        while (count > 0)
            put(out, digits[--count]);
    }

}  // namespace

int format_text(FormatSink sink, const char* format, std::va_list arguments)
{
    Counter out{sink, 0};
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') {
            put(out, *p);
            continue;
        }
        // A '%' ending the format sees the terminator here, matches no conversion and is written
        // itself.
        const char* conversion = p + 1;
        if (conversion[0] == 'd') {
            put_decimal(out, va_arg(arguments, int));
            // Stops on the conversion's last character, since the loop's ++p steps past it.
            p = conversion;
        } else if (conversion[0] == 'l' && conversion[1] == 'd') {
            put_decimal(out, va_arg(arguments, long));
            p = conversion + 1;
        } else if (conversion[0] == 'l' && conversion[1] == 'l' && conversion[2] == 'd') {
            put_decimal(out, va_arg(arguments, long long));
            p = conversion + 2;
        } else if (conversion[0] == 's') {
            const char* text = va_arg(arguments, const char*);
            put_text(out, text != nullptr ? text : "(null)");
            p = conversion;
        } else if (conversion[0] == '%') {
            put(out, '%');
            p = conversion;
        } else {
            // Left for the reader to see, rather than guessed at.
            put(out, '%');
        }
    }
    return out.written;
}

}  // namespace dos
