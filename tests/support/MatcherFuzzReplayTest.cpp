// The matcher against hostile patterns: the fuzz target's seeds and every
// input it ever broke on, replayed through the same code, and the nesting
// limit that keeps a pattern from exhausting the stack.
#include "fuzz/MatcherTarget.h"
#include "support/KRegularExpression.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString FuzzFolder(const char* Sub) {
    // BRINDLE_SOURCE_DIR is joined to the literal at compile time, so the folders resolve inside
    // the source tree wherever the build runs.
    return QStringLiteral(BRINDLE_SOURCE_DIR "/fuzz/") + QString::fromUtf8(Sub);
}

TEST(MatcherFuzzReplay, KeptInputsPass) {
    int replayed = 0;
    for (const char* sub : {"corpus/matcher", "regressions/matcher"}) {
        const QDir dir(FuzzFolder(sub));
        for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
            QFile file(f.absoluteFilePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            const QByteArray b = file.readAll();
            // An empty result counts as a pass; any other text is printed with the file that
            // caused it.
            EXPECT_EQ(BrindleFuzz::RunMatcher(reinterpret_cast<const std::uint8_t*>(b.constData()),
                                              static_cast<std::size_t>(b.size())),
                      "")
                << sub << "/" << f.fileName().toStdString();
            ++replayed;
        }
    }
    // A missing or empty folder yields no entries, which would otherwise let the test pass without
    // replaying anything.
    EXPECT_GT(replayed, 0) << "no kept inputs found beside the sources";
}

QString Nested(int Depth, const QString& Core) {
    // For example, Nested(2, "a") gives "((a))".
    return QString(Depth, QLatin1Char('(')) + Core + QString(Depth, QLatin1Char(')'));
}

TEST(MatcherLimits, GroupsNestUpToTheLimitAndNoDeeper) {
    const int limit = TKRegularExpression::MaxGroupNesting;
    // Pinning the value makes any change to the limit show up here.
    ASSERT_EQ(limit, 1000);
    for (bool caseSensitive : {true, false}) {
        SCOPED_TRACE(caseSensitive ? "case-sensitive" : "ignoring case");
        TKRegularExpression rx;
        rx.SetCaseSensitive(caseSensitive);
        rx.SetExpression(Nested(limit, QStringLiteral("a")));
        int len = -1;
        // The single a is the second character of "xa", so FindMatch reports position 2 with
        // length 1, counting from 1.
        EXPECT_EQ(rx.FindMatch(QStringLiteral("xa"), len), 2);
        EXPECT_EQ(len, 1);

        TKRegularExpression deeper;
        deeper.SetCaseSensitive(caseSensitive);
        try {
            // One level past the limit is refused when the pattern is set, with the
            // unexpected-meta message.
            deeper.SetExpression(Nested(limit + 1, QStringLiteral("a")));
            ADD_FAILURE() << "a group nested " << limit + 1 << " deep was accepted";
        } catch (const ERXException& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(KRegExConsts::SUnexpectedMeta));
        }
        // The refused pattern stays refused on the next search.
        EXPECT_THROW(deeper.FindMatch(QStringLiteral("a")), ERXException);
    }
}

// Long patterns that do not nest compile and search without trouble, and
// broken ones are refused in words.
TEST(MatcherLimits, LongAndBrokenPatterns) {
    struct TCase {
        QString Pattern;
        bool Valid;
    };
    // Repeating "(a)" makes 5000 groups that are each only one level deep, so it stays valid,
    // while 100000 opening parentheses exceed the nesting limit.
    const TCase cases[] = {
        {QString(20000, QLatin1Char('a')), true},
        {QStringLiteral("a|").repeated(10000) + QLatin1Char('b'), true},
        {QStringLiteral("a*").repeated(5000), true},
        {QStringLiteral("(a)").repeated(5000), true},
        {QStringLiteral("[a-z]").repeated(2000), true},
        {QString(100000, QLatin1Char('(')), false},
        {QString(100000, QLatin1Char(')')), false},
        {QStringLiteral("a**"), true}, // text after a whole expression is not read
        {QStringLiteral("["), false},
        {QStringLiteral("[^"), false},
        {QStringLiteral("\\"), false},
        {QStringLiteral("(a|"), false},
        {QStringLiteral("|"), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pattern.left(20).toStdString());
        TKRegularExpression rx;
        try {
            rx.SetExpression(c.Pattern);
            int len = -1;
            // The search runs inside the same try block, so a refusal from either compiling or
            // searching is checked against Valid.
            rx.FindMatch(QString(300, QLatin1Char('a')) + QLatin1Char('b'), len);
            EXPECT_TRUE(c.Valid) << "accepted";
        } catch (const ERXException& e) {
            EXPECT_FALSE(c.Valid) << "refused: " << e.Message().toStdString();
            // A refused pattern must explain itself with a non-empty message.
            EXPECT_FALSE(e.Message().isEmpty());
        }
    }
}

} // namespace
