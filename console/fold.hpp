#pragma once
// Lines that stay within a terminal's 80 columns: a long one is folded at a
// space, so that no word is cut where the terminal would wrap it.

inline constexpr int SCREEN_COLUMNS = 80;

// Where the next line of `text` (`length` bytes) ends, for a line of `room`
// columns, and where the one after it starts.
struct Fold {
    int shown;  // bytes on this line, without the blanks it was folded at
    int next;  // the first byte of the next line, past those blanks
};

// Whether a line may be folded at `text[at]`: at a blank, but not before an
// option, which stays with the command it is typed after.
inline bool folds_at(const char* text, int at, int length)
{
    return text[at] == ' ' && (at + 1 == length || text[at + 1] != '-');
}

// All of `text` where it fits; else up to its last fold that fits. A word
// longer than the room is not cut: it runs on to the first fold after it.
inline Fold fold_line(const char* text, int length, int room)
{
    if (length <= room)
        return {length, length};
    int end = room;
    while (end > 0 && !folds_at(text, end, length))
        --end;
    if (end == 0) {
        end = room;
        while (end < length && !folds_at(text, end, length))
            ++end;
    }
    int shown = end;
    while (shown > 0 && text[shown - 1] == ' ')
        --shown;
    int next = end;
    while (next < length && text[next] == ' ')
        ++next;
    return {shown, next};
}
