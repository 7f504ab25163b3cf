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
    AddLines(t, {"Größe.Ärger=ÜBEL", "Привет=МИР", "Ωμέγα=σοφία", "plain=x"});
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

} // namespace
