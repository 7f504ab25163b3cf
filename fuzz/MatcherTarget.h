#pragma once
// The bodies of the fuzz targets. Each one takes the fuzzer's bytes and
// returns an empty string when all went well, else a description of the
// broken promise. The libFuzzer entry points abort on a non-empty result; the
// replay tests of the normal suite run the same functions over the kept
// inputs and expect an empty result. Errors the code reports in words
// (platform exceptions) are expected outcomes and never count as faults.

#include "support/KRegularExpression.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

namespace BrindleFuzz {

// ------------------------------------------------------------------ matcher

// First byte: flags (bit 0 case-insensitive, bit 1 search from a start
// position given by the second byte); then the pattern up to the first NUL,
// the rest is the text. Both are read as UTF-8, so the matcher also meets
// characters above 255.
inline std::string RunMatcher(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return {};
    const std::uint8_t flags = Data[0];
    std::size_t pos = 1;
    int start = 1;
    if ((flags & 2) && pos < Size) start = static_cast<int>(Data[pos++]) - 8;
    const QByteArray rest(reinterpret_cast<const char*>(Data + pos),
                          static_cast<qsizetype>(Size - pos));
    const qsizetype nul = rest.indexOf('\0');
    const QString pattern = QString::fromUtf8(nul < 0 ? rest : rest.left(nul));
    const QString text = nul < 0 ? QString() : QString::fromUtf8(rest.mid(nul + 1));

    for (bool caseSensitive : {true, false}) {
        if (!caseSensitive && !(flags & 1)) continue;
        TKRegularExpression rx;
        try {
            rx.SetCaseSensitive(caseSensitive);
            rx.SetExpression(pattern);
        } catch (const ERXException& e) {
            if (e.Message().isEmpty()) return "pattern refused without a message";
            continue;
        }
        int len = -1;
        const int at = rx.FindMatchFrom(text, start, len);
        if (at < 0 || at > text.size()) return "match position outside the text";
        if (at > 0) {
            if (len < 0 || at - 1 + len > text.size()) return "match length outside the text";
            // The match found must be confirmed where it was found.
            int again = -1;
            if (!rx.MatchAt(text, at, again) || again != len)
                return "MatchAt disagrees with FindMatchFrom";
        }
        // A copy matches as the source does.
        TKRegularExpression copy;
        copy.Assign(&rx);
        int copyLen = -1;
        if (copy.FindMatchFrom(text, start, copyLen) != at || (at > 0 && copyLen != len))
            return "assigned copy matches differently";
    }
    return {};
}

} // namespace BrindleFuzz
