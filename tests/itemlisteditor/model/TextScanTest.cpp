// The character searches the load cuts lines, names and path steps with:
// eight characters are compared at a time, so every length and every
// position (inside the first blocks of eight and in the rest after them)
// is checked against a plain scan, with characters that share a byte with
// the ones searched for.

#include "itemlisteditor/model/LxItemPropsDetail.h"
#include "itemlisteditor/model/LxItemStrings.h"
#include "itemlisteditor/model/LxItemTree.h"

#include <gtest/gtest.h>

using namespace LxItemPropsDetail;

namespace {

// Characters whose high or low byte is that of CR, LF, "=" or ".".
const char16_t Lookalikes[] = {u'a',   0x0A0D, 0x0D0A, 0x3D00, 0x0D00,
                               0x2E0A, 0x0A3D, 0x2E00, 0xFF0A};

qsizetype PlainFind(const QString& Text, char16_t A, char16_t B, qsizetype From) {
    for (qsizetype i = From; i < Text.size(); ++i)
        if (Text[i].unicode() == A || Text[i].unicode() == B) return i;
    return -1;
}

TEST(TextScanTest, SearchesFindWhatAPlainScanFinds) {
    const char16_t targets[] = {u'\r', u'\n', u'=', u'.'};
    for (int length = 0; length <= 35; ++length) {
        QString filler;
        for (int i = 0; i < length; ++i)
            filler += QChar(Lookalikes[i % std::size(Lookalikes)]);
        for (char16_t target : targets) {
            // The target nowhere, then at every position (and a second one
            // after it, which must not be found first).
            for (int at = -1; at < length; ++at) {
                QString text = filler;
                if (at >= 0) text[at] = QChar(target);
                if (at >= 0 && at + 3 < length) text[at + 3] = QChar(target);
                SCOPED_TRACE(testing::Message()
                             << "length " << length << ", target " << int(target) << " at " << at);
                for (qsizetype from :
                     {qsizetype(0), qsizetype(1), qsizetype(9), qsizetype(length)}) {
                    if (from > length) continue;
                    EXPECT_EQ(FindChar(text, target, from), PlainFind(text, target, target, from))
                        << "from " << from;
                }
                const QChar* begin = text.constData();
                const QChar* end = begin + text.size();
                const qsizetype plain = PlainFind(text, u'\r', u'\n', 0);
                EXPECT_EQ(FindEither(begin, end, u'\r', u'\n'), plain < 0 ? end : begin + plain);
                EXPECT_EQ(HasLineBreak(text), plain >= 0);
            }
        }
    }
    EXPECT_EQ(FindChar(QStringLiteral("abc"), u'c', 7), -1);
}

TEST(TextScanTest, LongLinesLoadAsTheyAreCut) {
    // Lines longer than a block of eight, with line ends of every kind and
    // names and values full of characters that share a byte with CR, LF
    // and "=".
    QString text;
    QStringList expected;
    for (int length = 0; length < 40; ++length) {
        QString name;
        for (int i = 0; i < length; ++i)
            name += QChar(Lookalikes[(i + length) % std::size(Lookalikes)]);
        const QString value = name.left(length / 2) + QStringLiteral(" v");
        text += name + QLatin1Char('=') + value;
        text += length % 3 == 0   ? QStringLiteral("\r\n")
                : length % 3 == 1 ? QStringLiteral("\n")
                                  : QStringLiteral("\r");
        expected << name + QLatin1Char('=') + value;
    }
    TLxItemTree tree;
    tree.SetPathDelimiter(QString());
    tree.Strings()->SetText(text);
    ASSERT_EQ(tree.Strings()->Count(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(tree.Strings()->Get(i), expected[i]) << i;
}

} // namespace
