// One table of stored settings serves writing and reading: entries are
// written in table order and left out at their default, and read back in
// their read order.
#include "platform/runtime/StoredSettings.h"

#include <gtest/gtest.h>

namespace {

// ReadLog records each setter call in order, so the tests can see which entries were read and
// when. Width goes through member functions, Title and Shown through lambdas.
struct TThing {
    int Width = 10;
    QString Title;
    bool Shown = true;
    QStringList ReadLog; // names in the order they were read

    int GetWidth() const { return Width; }
    void SetWidth(int V) {
        Width = V;
        ReadLog << QStringLiteral("Width");
    }
};

const TStoredSettings<TThing>& ThingSettings() {
    using T = TThing;
    // Built once and shared by the tests. The number after each name sets the read order: Width
    // (1) is read before Title and Shown (2), which keep their table order. StoredValue entries
    // also carry a default; the StoredAlways entry has none.
    static const TStoredSettings<T> Table({
        StoredValue<T, TStoredString>(
            "Title", 2, QString(), [](const T& X) { return X.Title; },
            [](T& X, const QString& V) {
                X.Title = V;
                X.ReadLog << QStringLiteral("Title");
            }),
        StoredValue<T, TStoredInteger>("Width", 1, 10, &T::GetWidth, &T::SetWidth),
        StoredAlways<T, TStoredBool>(
            "Shown", 2, [](const T& X) { return X.Shown; },
            [](T& X, bool V) {
                X.Shown = V;
                X.ReadLog << QStringLiteral("Shown");
            }),
    });
    return Table;
}

// Writes X under a root node named TThing and returns the text the expected strings are compared
// with.
QString Stored(const TThing& X) {
    TStoreNode Root(QStringLiteral("TThing"));
    ThingSettings().Write(X, Root);
    return Root.ToText();
}

TEST(StoredSettingsTest, DefaultsAreLeftOutAndEntriesKeepTheTableOrder) {
    struct TCase {
        const char* Name;
        TThing Thing;
        const char* Text;
    };
    TThing Changed;
    Changed.Width = 3;
    Changed.Title = QStringLiteral("a");
    Changed.Shown = false;
    // At defaults, Title (empty) and Width (10) are left out; Shown is a StoredAlways entry and
    // appears as True anyway.
    const TCase Cases[] = {
        {"defaults", TThing{}, "TThing {\n  Shown = True\n}\n"},
        {"changed", Changed, "TThing {\n  Title = \"a\"\n  Width = 3\n  Shown = False\n}\n"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(Stored(C.Thing), QString::fromUtf8(C.Text));
    }
}

TEST(StoredSettingsTest, ReadingFollowsTheReadOrderAndSkipsAbsentEntries) {
    TThing Source;
    Source.Width = 3;
    Source.Title = QStringLiteral("a");
    TThing Target;
    // Source keeps Shown at true, so all three entries are stored. Reading goes Width, Title,
    // Shown, though writing went Title, Width, Shown.
    ThingSettings().Read(Target, TStoreNode::Parse(Stored(Source)));
    EXPECT_EQ(Target.ReadLog, (QStringList{"Width", "Title", "Shown"}));
    EXPECT_EQ(Target.Width, 3);
    EXPECT_EQ(Target.Title, "a");

    TThing Untouched;
    ThingSettings().Read(Untouched,
                         TStoreNode::Parse(QStringLiteral("TThing {\n  Shown = False\n}\n")));
    // Only Shown is in the text, so the setters of Width and Title are never called and Width
    // keeps its 10.
    EXPECT_EQ(Untouched.ReadLog, QStringList{"Shown"});
    EXPECT_EQ(Untouched.Width, 10);
}

TEST(StoredSettingsTest, AnEntryMayGiveItsAbsenceAMeaning) {
    // Linked: stored only when false; absent means true again.
    struct TLinked {
        bool Linked = true;
    };
    using L = TLinked;
    // A hand-made entry has a name, read order 0 and a writer that stores only false. It also has
    // a reader for a present entry and a third function run when the entry is absent.
    const TStoredSettings<L> Table(
        {TStoredSetting<L>{QStringLiteral("Linked"), 0,
                           [](const L& X, TStoreNode& Node, const QString& Name) {
                               if (!X.Linked) Node.WriteBool(Name, false);
                           },
                           [](L& X, const TStoreNode& Entry) { X.Linked = Entry.AsBool(); },
                           [](L& X) { X.Linked = true; }}});
    struct TCase {
        const char* Name;
        const char* Text;
        bool Linked;
    };
    const TCase Cases[] = {
        {"absent", "L {\n}\n", true},
        {"stored false", "L {\n  Linked = False\n}\n", false},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TLinked X;
        // X starts opposite to the expected value, so each case passes only if Read sets it, in
        // the absent case through the third function.
        X.Linked = !C.Linked;
        Table.Read(X, TStoreNode::Parse(QString::fromUtf8(C.Text)));
        EXPECT_EQ(X.Linked, C.Linked);
    }
}

} // namespace
