#pragma once
// What a cell or an edit shows of a long text. A line of text is laid out
// whole before any of it is drawn: for a text of megabytes that takes
// seconds, and the glyphs' places overflow the layout's coordinates and
// land on each other. A cell is narrower than ShownTextLength characters
// (at least a pixel each), so its start is all that can show.

#include <QString>

inline constexpr qsizetype ShownTextLength = 4096;

// Text when it is no longer than ShownTextLength, else its start: that many
// characters, one less when the last would split a surrogate pair.
inline QString ShownTextStart(const QString& Text) {
    if (Text.size() <= ShownTextLength) return Text;
    qsizetype n = ShownTextLength;
    if (Text.at(n - 1).isHighSurrogate()) --n;
    return Text.left(n);
}
