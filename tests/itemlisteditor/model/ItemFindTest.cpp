#include "itemlisteditor/model/LxItemFind.h"

#include "ModelTestSupport.h"

namespace {

using enum TLxFindDirection;

// A small tree, every parent collapsed:
//   General            (section)
//   Window.Width=800
//   Window.Height=600
//   Window.Title.Text=Main window
//   Colors.Back=Navy
//   Colors.Fore=white
//   Last=done
class ItemFindTest : public ::testing::Test {
protected:
    TLxItemTree tree;
    void SetUp() override {
        AddLines(tree, {"General=", "Window.Width=800", "Window.Height=600",
                        "Window.Title.Text=Main window", "Colors.Back=Navy", "Colors.Fore=white",
                        "Last=done"});
    }
    TLxItemProp* at(const char* path) { return tree.Items()->FindByPath(QString::fromUtf8(path)); }
    // The full name of what a search finds ("" for nothing), with "+" when
    // it wrapped around.
    QString find(const char* text, const char* from, TLxFindDirection direction,
                 bool includeFrom = false) {
        const TLxItemFinder finder(QString::fromUtf8(text), tree.PathDelimiter());
        const TLxFindResult r =
            finder.Find(tree.Items(), from ? at(from) : nullptr, direction, includeFrom);
        if (!r.Item) return QString();
        return r.Item->FullName() + (r.Wrapped ? QStringLiteral("+") : QString());
    }
};

struct FindCase {
    const char* name;
    const char* text;
    const char* from;
    TLxFindDirection direction;
    bool includeFrom;
    const char* expected;
};

TEST_F(ItemFindTest, FindsInTreeOrderAndWrapsAtBothEnds) {
    const FindCase cases[] = {
        {"forward, into a collapsed subtree", "text", "General", fdForward, false,
         "Window.Title.Text"},
        {"forward skips From itself", "window", "Window", fdForward, false, "Window.Width"},
        {"forward includes From when asked", "window", "Window", fdForward, true, "Window"},
        {"backward", "colors", "Last", fdBackward, false, "Colors.Fore"},
        {"backward, from a parent to the deepest item before it", "window", "Colors", fdBackward,
         false, "Window.Title.Text"},
        {"forward wraps past the end", "general", "Colors.Back", fdForward, false, "General+"},
        {"backward wraps past the start", "last", "Window", fdBackward, false, "Last+"},
        {"the only match is found again from itself", "done", "Last", fdForward, false, "Last+"},
        {"the only match, included, does not wrap", "done", "Last", fdForward, true, "Last"},
        {"without From forward starts at the first item", "general", nullptr, fdForward, false,
         "General"},
        {"without From backward starts at the last item", "done", nullptr, fdBackward, false,
         "Last"},
        {"not found", "nowhere", "Window", fdForward, false, ""},
        {"not found backwards", "nowhere", "Window", fdBackward, false, ""},
        {"empty text finds nothing", "", "Window", fdForward, true, ""},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find(c.text, c.from, c.direction, c.includeFrom), QString::fromUtf8(c.expected));
    }
    // Nothing was expanded or made to show by searching.
    EXPECT_FALSE(at("Window")->Expanded());
    EXPECT_EQ(tree.VisibleItemCount(), 4);
}

TEST_F(ItemFindTest, MatchesFullNamesAcrossTheDelimiterAndValues) {
    struct MatchCase {
        const char* text;
        const char* item;
        bool matches;
    };
    const MatchCase cases[] = {
        {"w.t", "Window.Title", true},      // across the delimiter
        {"w.t", "Window.Title.Text", true}, // the parent's part of the name
        {"w.t", "Window", false},
        {"window.title.text", "Window.Title.Text", true},
        {"title.text.", "Window.Title.Text", false}, // no delimiter after the last name
        {"main win", "Window.Title.Text", true},     // the value
        {"navy", "Colors.Back", true},
        {"navy", "Colors", false}, // a value is not its parent's
        {"=", "Last", false},      // nor is the line's "="
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.item);
        EXPECT_EQ(TLxItemFinder(QString::fromUtf8(c.text), QStringLiteral(".")).Matches(at(c.item)),
                  c.matches);
    }
}

TEST_F(ItemFindTest, FullNamesUseTheOwnersPathDelimiter) {
    TLxItemTree slashed;
    slashed.SetPathDelimiter(QStringLiteral("/"));
    AddLines(slashed, {"a/b/c=1", "a.b=2"});
    const TLxItemFinder finder(QStringLiteral("A/B"), slashed.PathDelimiter());
    TLxFindResult r = finder.Find(slashed.Items(), nullptr, fdForward, true);
    ASSERT_TRUE(r.Item);
    EXPECT_EQ(r.Item->FullName(), QString("a/b"));
    r = finder.Find(slashed.Items(), r.Item, fdForward, false);
    ASSERT_TRUE(r.Item);
    EXPECT_EQ(r.Item->FullName(), QString("a/b/c"));
    r = finder.Find(slashed.Items(), r.Item, fdForward, false);
    ASSERT_TRUE(r.Item);
    EXPECT_EQ(r.Item->FullName(), QString("a/b")); // "a.b" has no "a/b"
    EXPECT_TRUE(r.Wrapped);
}

TEST_F(ItemFindTest, IgnoresCaseBeyondAscii) {
    TLxItemTree t;
    AddLines(t, {"Größe.Ärger=ÜBEL", "Привет=МИР", "Ωμέγα=σοφία",
                 "plain=a rather long value, longer than kept in place"});
    struct CaseCase {
        const char* text;
        const char* expected;
    };
    const CaseCase cases[] = {
        {"GRÖSSE", ""}, // no one-to-many folding: ß is not SS
        {"größe.ä", "Größe.Ärger"},
        {"GRÖẞE", "Größe"}, // the capital sharp s folds to ß
        {"übel", "Größe.Ärger"},
        {"пРИВЕТ", "Привет"},
        {"мир", "Привет"},
        {"ΩΜΈΓΑ", "Ωμέγα"},
        {"ΣΟΦΊΑ", "Ωμέγα"},
        {"KEPT IN PLACE", "plain"}, // a long Latin-1 value
    };
    for (const CaseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const TLxFindResult r = TLxItemFinder(QString::fromUtf8(c.text), QStringLiteral("."))
                                    .Find(t.Items(), nullptr, fdForward, true);
        EXPECT_EQ(r.Item ? r.Item->FullName() : QString(), QString::fromUtf8(c.expected));
    }
}

TEST_F(ItemFindTest, PassesOverItemsThatCannotShow) {
    at("Window.Title")->SetVisible(false);
    EXPECT_EQ(find("text", "General", fdForward), QString());
    EXPECT_EQ(find("title", "General", fdForward), QString());
    EXPECT_EQ(find("main", nullptr, fdBackward), QString());
    EXPECT_EQ(find("window", "Colors", fdBackward), QString("Window.Height"));
    // A hidden item still matches as such; it only has no row to go to.
    EXPECT_TRUE(TLxItemFinder(QStringLiteral("text"), QStringLiteral("."))
                    .Matches(at("Window.Title.Text")));
}

TEST_F(ItemFindTest, MultiLineValuesMatchOnAnyLine) {
    TLxItemProp* item = at("Last");
    item->SetValue(QStringLiteral("first\r\nsecond line"));
    EXPECT_EQ(find("SECOND", "General", fdForward), QString("Last"));
    EXPECT_EQ(find("first", "General", fdForward), QString("Last"));
}

// --- The case-folding matcher ---------------------------------------------------------

TEST(FoldedMatcherTest, FindsTheFirstOccurrenceIgnoringCase) {
    struct Case {
        const char* pattern;
        const char* text;
        qsizetype expected;
    };
    const Case cases[] = {
        {"abc", "xxABCxx", 2},
        {"abc", "0123456789abc", 10},     // after a block of eight
        {"abcd", "1234567ABCdef", 7},     // across the block boundary
        {"c", "0123456789012345abC", 18}, // in the last, overlapping block
        {"ab", "xxxxxxxxxxxa", -1},       // a candidate too near the end
        {"gh", "abcdefgh", 6},            // exactly one block
        {"kelvin", "\u212Aelvin", 0},     // the Kelvin sign folds to k
        {"SUN", "\u017Fun", 0},           // and the long s to s
        {"äRG", "Ärger", 0},
        {"Μ", "5µm", 1},                   // micro sign and capital mu fold alike
        {"\U00010400", "x\U00010428y", 1}, // beyond the first plane
        {"", "abc", -1},
        {"abcd", "abc", -1},
        {"ß", "STRASSE", -1}, // no one-to-many folding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " in " + c.text);
        const TLxFoldedMatcher matcher(QString::fromUtf8(c.pattern));
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(matcher.IndexIn(text), c.expected);
        // The same through the Latin-1 form of the text, where it has one.
        bool latin1 = true;
        for (QChar ch : text)
            latin1 = latin1 && ch.unicode() <= 0xff;
        if (latin1) {
            const QByteArray bytes = text.toLatin1();
            EXPECT_EQ(matcher.IndexIn(QLatin1StringView(bytes)), c.expected);
        }
    }
}

TEST(FoldedMatcherTest, AgreesWithQStringOnRandomTexts) {
    // Letters in both cases, characters that fold to ASCII letters, Latin-1
    // and Greek letters, a delimiter and a pair of surrogates.
    const QStringList alphabet = {"a", "A", "k", "K", "\u212A", "s", "\u017F",     "é",         "É",
                                  "µ", "Μ", "μ", "ß", ".",      " ", "\U00010400", "\U00010428"};
    quint32 seed = 12345;
    auto next = [&](int Bound) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<quint32>(Bound));
    };
    auto word = [&](int MaxLength) {
        QString w;
        const int n = next(MaxLength + 1);
        for (int i = 0; i < n; ++i)
            w += alphabet.at(next(alphabet.size()));
        return w;
    };
    for (int round = 0; round < 3000; ++round) {
        const QString pattern = word(3) + alphabet.at(next(alphabet.size()));
        const QString text = word(30);
        SCOPED_TRACE(("\"" + pattern + "\" in \"" + text + "\"").toStdString());
        const TLxFoldedMatcher matcher(pattern);
        const qsizetype expected = text.indexOf(pattern, 0, Qt::CaseInsensitive);
        EXPECT_EQ(matcher.IndexIn(text), expected);
        bool latin1 = true;
        for (QChar ch : text)
            latin1 = latin1 && ch.unicode() <= 0xff;
        if (latin1) {
            const QByteArray bytes = text.toLatin1();
            EXPECT_EQ(matcher.IndexIn(QLatin1StringView(bytes)), expected);
        }
    }
}

} // namespace
