#pragma once
// How an INI file spells its sections and comments, stated once for every
// part of the program that reads, writes or shows them.
//
// A section line is, after optional blanks, a "[" and the text up to the
// first "]" after it; what follows that bracket belongs to the line, not to
// the name. The section's item is a top-level item named by that bracketed
// text, brackets included, so an item name names a section when it starts
// with "[" and ends with "]". A comment line starts, after optional blanks,
// with "#" or ";". Where a file's layout is kept, a key's value may be
// followed by a comment: a "#" or ";" after a blank, past the value's first
// character (a value that starts with "#", such as a colour "#fff", stays
// a value).

#include <QChar>
#include <QString>
#include <QStringView>

// The character that stands for a line break in a value that a file keeping
// its layout holds on one line (a value that goes on over several lines of
// the file): U+2028, the line separator. An item's value stays one line, as
// a grid cell shows it, where a value list would give each line a value
// column of its own.
inline constexpr char16_t LxValueLineBreak = u'\u2028';
// What stands for LxValueLineBreak where such a value is shown on one line
// (the grid's cell, the window's status bar).
inline constexpr char16_t LxValueLineBreakMark[] = u" \u21b5 ";

// Blanks around names and values: space and tab.
inline bool LxIsIniBlank(QChar C) {
    return C == u' ' || C == u'\t';
}

// Whether C, a line's first character after its blanks, starts a comment.
inline bool LxIsCommentMark(QChar C) {
    return C == u'#' || C == u';';
}

// Whether Name, an item's name, names a section: "[" ... "]".
inline bool LxIsSectionName(QStringView Name) {
    return Name.startsWith(u'[') && Name.endsWith(u']');
}

// Where the section name of Line ends (just after its "]") when the line's
// first character after its blanks, at Start, opens a section; -1 when Line
// is no section line.
inline qsizetype LxSectionNameEnd(QStringView Line, qsizetype Start) {
    if (Start >= Line.size() || Line[Start] != u'[') return -1;
    const qsizetype close = Line.indexOf(u']', Start + 1);
    return close < 0 ? -1 : close + 1;
}

// The name a section line carries for an item named Name: Name when it
// names a section, else Name in brackets.
inline QString LxSectionLineName(const QString& Name) {
    if (LxIsSectionName(Name)) return Name;
    return QLatin1Char('[') + Name + QLatin1Char(']');
}

// Where the comment after a value begins: the first "#" or ";" after a
// blank in Line from just past ValueStart (the value's first character) up
// to End; -1 when none does.
inline qsizetype LxInlineCommentStart(QStringView Line, qsizetype ValueStart, qsizetype End) {
    for (qsizetype i = ValueStart + 1; i < End; ++i)
        if (LxIsCommentMark(Line[i]) && LxIsIniBlank(Line[i - 1])) return i;
    return -1;
}
