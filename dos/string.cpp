// The C library's string functions that the program and the compiler call.
// Plain loops: the program's texts are short, and a 386 gains little from
// anything cleverer than copying four bytes a step, but for the searches:
// the reader looks through whole buffers of the file for line ends, which
// one string instruction does. ES is DS here (dos/start.S).
#include <cstddef>
#include <cstdint>

extern "C" {

void* memcpy(void* destination, const void* source, std::size_t size)
{
    // Four bytes a step where four remain: the cells and report lines that
    // the program copies are tens of bytes, and the 386 moves a double
    // word in one instruction, aligned or not.
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4) {
        std::uint32_t word;
        __builtin_memcpy(&word, from + i, 4);
        __builtin_memcpy(to + i, &word, 4);
    }
    for (; i < size; ++i)
        to[i] = from[i];
    return destination;
}

void* memmove(void* destination, const void* source, std::size_t size)
{
    auto* to = static_cast<unsigned char*>(destination);
    const auto* from = static_cast<const unsigned char*>(source);
    if (to < from) {
        for (std::size_t i = 0; i < size; ++i)
            to[i] = from[i];
    } else {
        for (std::size_t i = size; i > 0; --i)
            to[i - 1] = from[i - 1];
    }
    return destination;
}

void* memset(void* destination, int value, std::size_t size)
{
    auto* to = static_cast<unsigned char*>(destination);
    const std::uint32_t word = static_cast<unsigned char>(value) * 0x01010101U;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4)
        __builtin_memcpy(to + i, &word, 4);
    for (; i < size; ++i)
        to[i] = static_cast<unsigned char>(value);
    return destination;
}

void* memchr(const void* text, int c, std::size_t size)
{
    if (size == 0)
        return nullptr;
    const auto* at = static_cast<const unsigned char*>(text);
    bool found = false;
    asm("repne scasb %%es:(%%edi)" : "+D"(at), "+c"(size), "=@ccz"(found) : "a"(c) : "memory");
    return found ? const_cast<unsigned char*>(at - 1) : nullptr;
}

std::size_t strlen(const char* text)
{
    std::size_t length = 0;
    while (text[length] != '\0')
        ++length;
    return length;
}

int strcmp(const char* left, const char* right)
{
    while (*left != '\0' && *left == *right) {
        ++left;
        ++right;
    }
    return static_cast<unsigned char>(*left) - static_cast<unsigned char>(*right);
}

namespace {

    bool contains(const char* set, char c)
    {
        for (; *set != '\0'; ++set) {
            if (*set == c)
                return true;
        }
        return false;
    }

}  // namespace

std::size_t strspn(const char* text, const char* accept)
{
    std::size_t length = 0;
    while (text[length] != '\0' && contains(accept, text[length]))
        ++length;
    return length;
}

std::size_t strcspn(const char* text, const char* reject)
{
    std::size_t length = 0;
    while (text[length] != '\0' && !contains(reject, text[length]))
        ++length;
    return length;
}

char* strstr(const char* text, const char* wanted)
{
    if (*wanted == '\0')
        return const_cast<char*>(text);
    for (; *text != '\0'; ++text) {
        std::size_t i = 0;
        while (wanted[i] != '\0' && text[i] == wanted[i])
            ++i;
        if (wanted[i] == '\0')
            return const_cast<char*>(text);
    }
    return nullptr;
}

}  // extern "C"
