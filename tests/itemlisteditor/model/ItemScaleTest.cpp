// Large and deep trees: the name index answers exactly as a scan of the
// siblings, a whole-text load ends with the same tree, lists and rows as a
// load line by line, and a tree 200,000 levels deep loads, saves, expands,
// collapses, sorts and goes away without exhausting the stack.

#include "ModelTestSupport.h"
#include "itemlisteditor/model/LxNameIndex.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <functional>
#include <random>
#include <vector>

namespace {

// The first sibling whose name compares equal, found the plain way.
int ScanIndexOfName(const TLxItemProps* Props, const QString& Name) {
    for (int i = 0; i < Props->Count(); ++i)
        if (Props->CompareNames(Name, Props->Items(i)->Name()) == 0) return i;
    return -1;
}

int ScanIndexOfCategory(const TLxItemProps* Props, const QString& Name) {
    for (int i = 0; i < Props->Count(); ++i)
        if (Props->Items(i)->Category() && Props->CompareNames(Name, Props->Items(i)->Name()) == 0)
            return i;
    return -1;
}

// Names that tell lookups apart: case variants, precomposed and decomposed
// accents, a character the comparison may ignore, punctuation only, blanks
// and the empty name.
QStringList TrickyNames() {
    return {QStringLiteral("port"), QStringLiteral("Port"), QStringLiteral("PORT"),
            QStringLiteral("p-ort"), QStringLiteral("caf\u00e9"), QStringLiteral("cafe\u0301"),
            QStringLiteral("CAF\u00c9"), QStringLiteral("cafe"), QStringLiteral("a\u0001b"),
            QStringLiteral("ab"), QStringLiteral("[General]"), QStringLiteral("general"),
            QStringLiteral("; ----"), QStringLiteral(";"), QStringLiteral(""), QStringLiteral(" "),
            QStringLiteral("Stra\u00dfe"), QStringLiteral("strasse"), QStringLiteral("key1"),
            QStringLiteral("KEY1"), QStringLiteral("\u212a"), QStringLiteral("k"),
            QStringLiteral("\u0130stanbul"), QStringLiteral("istanbul"),
            // Other scripts: case, canonical equivalents, kana, compatibility
            // forms, characters the comparison may ignore.
            QStringLiteral("\u041a\u043b\u044e\u0447"), QStringLiteral("\u043a\u043b\u044e\u0447"),
            QStringLiteral("\u0451\u043b\u043a\u0430"),
            QStringLiteral("\u0435\u0308\u043b\u043a\u0430"),
            QStringLiteral("\u03a3\u03bf\u03c6\u03af\u03b1"),
            QStringLiteral("\u03c3\u03bf\u03c6\u03b9\u03b1"), QStringLiteral("\u304b\u306a"),
            QStringLiteral("\u30ab\u30ca"), QStringLiteral("\uff76\uff85"),
            QStringLiteral("\u540d\u524d"), QStringLiteral("\u540d\u524d\u3164"),
            QStringLiteral("\u540d\u200b\u524d"), QStringLiteral("\ud55c\uae00"),
            QStringLiteral("\u1112\u1161\u11ab\u1100\u1173\u11af"), QStringLiteral("\ufb01le"),
            QStringLiteral("file"), QStringLiteral("\uff4b\uff45\uff59"), QStringLiteral("\u0131"),
            QStringLiteral("i"), QStringLiteral("\U0001d400"), QStringLiteral("\U00010400"),
            QStringLiteral("\U00010428"),
            // Digits of every script compare equal to the ASCII ones.
            QStringLiteral("Port3"), QStringLiteral("Port\u0663"), QStringLiteral("port\u06f3"),
            QStringLiteral("Port\u0969"), QStringLiteral("Port\u00b3"),
            QStringLiteral("Port\u1371"), QStringLiteral("Port\U00010109"),
            QStringLiteral("Port\u3023"), QStringLiteral("port0"), QStringLiteral("Port\u3007"),
            // Enclosed letters, letters of other shapes, combining letters,
            // and letters the comparison ignores or equates with others.
            QStringLiteral("\u24b6"), QStringLiteral("\U0001f150"), QStringLiteral("a\u0368"),
            QStringLiteral("a\u217d"), QStringLiteral("\u01f3"), QStringLiteral("\u02a3"),
            QStringLiteral("\u01be"), QStringLiteral("\u02a6"), QStringLiteral("\u00e6"),
            QStringLiteral("\u1dd4"), QStringLiteral("\u0d4e"), QStringLiteral("\u0d7c"),
            QStringLiteral("x\ufe73y"), QStringLiteral("xy"), QStringLiteral("\u1c82"),
            QStringLiteral("\ua669"), QStringLiteral("\u0870"), QStringLiteral("\u0871"),
            QStringLiteral("\u2e90"), QStringLiteral("\u2f2a"), QStringLiteral("\u24fe"),
            QStringLiteral("\u2469"), QStringLiteral("10"),
            // Marks and symbols that the key leaves out.
            QStringLiteral("\u30b5\u30fc\u30d0\u30fc"), QStringLiteral("\u3055\u30fc\u3070\u30fc"),
            QStringLiteral("\u4f50\u3005\u6728"), QStringLiteral("Temp\u00b0C"),
            QStringLiteral("TempC"), QStringLiteral("Price\u20ac")};
}

void ExpectLookupsMatchScan(const TLxItemProps* Props, const QStringList& Probes,
                            const char* Step) {
    for (const QString& name : Probes) {
        ASSERT_EQ(Props->IndexOfName(name), ScanIndexOfName(Props, name))
            << Step << " name \"" << name.toStdString() << "\" among " << Props->Count();
        ASSERT_EQ(Props->IndexOfCategory(name), ScanIndexOfCategory(Props, name))
            << Step << " category \"" << name.toStdString() << "\"";
    }
}

// Random edits of one collection, small and large; after every edit each
// lookup gives what a scan gives.
TEST(NameIndex, AgreesWithTheFirstMatchScanThroughEdits) {
    const QStringList names = TrickyNames();
    for (unsigned seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        TLxItemTree tree;
        TLxItemProps* props = seed == 14u ? tree.Items()->Add()->Items() : tree.Items();
        const int size = seed % 2 ? 6 : 80; // below and above the indexed size
        for (int step = 0; step < 400; ++step) {
            const int n = props->Count();
            const char* what = "";
            switch (n < size ? 0 : pick(9)) {
            case 0:
                props->Add()->SetName(names[pick(names.size())]);
                what = "add";
                break;
            case 1:
                props->Items(pick(n))->SetName(names[pick(names.size())]);
                what = "rename";
                break;
            case 2:
                props->Items(pick(n))->SetIndex(pick(n));
                what = "move";
                break;
            case 3:
                delete props->Items(pick(n));
                what = "delete";
                break;
            case 4:
                props->Exchange(pick(n), pick(n));
                what = "exchange";
                break;
            case 5:
                props->Sort(true);
                what = "sort";
                break;
            case 6:
                tree.SetCaseSensitive(!tree.CaseSensitive());
                what = "case rule";
                break;
            case 7:
                props->Items(pick(n))->SetCategory(pick(2) == 0);
                what = "category";
                break;
            case 8:
                props->Insert(pick(n))->SetName(names[pick(names.size())]);
                what = "insert";
                break;
            }
            ExpectLookupsMatchScan(props, names, what);
            if (HasFatalFailure()) return;
        }
    }
}

// Many names of many keys, with duplicates, in a collection that grows,
// shrinks to a few and grows again: after removals and renames anywhere
// every name is still found where a scan finds it, and removed names are
// not found.
TEST(NameIndex, AgreesThroughRemovalsAmongManyKeys) {
    std::mt19937 rng(21);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    QStringList probes;
    for (int k = 0; k < 700; ++k)
        probes << QStringLiteral("key%1").arg(k);
    TLxItemTree tree;
    TLxItemProps* props = tree.Items();
    struct TPhase {
        const char* Name;
        int Target; // grow or shrink to this many items
    };
    const TPhase phases[] = {{"grow", 900}, {"shrink", 5}, {"grow again", 1200}, {"shrink", 300}};
    for (const TPhase& phase : phases) {
        SCOPED_TRACE(phase.Name);
        int step = 0;
        while (props->Count() != phase.Target) {
            if (props->Count() < phase.Target)
                props->Add()->SetName(probes[pick(probes.size())]);
            else if (pick(4) == 0)
                props->Items(pick(props->Count()))->SetName(probes[pick(probes.size())]);
            else
                delete props->Items(pick(props->Count()));
            // Lookups now and then, so that the index is made and kept.
            if (++step % 97 == 0) {
                ASSERT_EQ(props->IndexOfName(probes[0]), ScanIndexOfName(props, probes[0]));
            }
        }
        for (const QString& name : probes)
            ASSERT_EQ(props->IndexOfName(name), ScanIndexOfName(props, name))
                << "\"" << name.toStdString() << "\" among " << props->Count();
    }
}

// Other locales order and equate names their own way (in Japanese order,
// katakana and hiragana of any width compare equal): the index still finds
// what a scan finds.
TEST(NameIndex, AgreesUnderOtherLocalesToo) {
    const QLocale saved;
    const QLocale::Language languages[] = {
        QLocale::Japanese, QLocale::Chinese,    QLocale::Korean,  QLocale::German,
        QLocale::Turkish,  QLocale::Danish,     QLocale::Swedish, QLocale::Russian,
        QLocale::Greek,    QLocale::Lithuanian, QLocale::Thai,    QLocale::Arabic,
    };
    const QStringList names = TrickyNames();
    for (QLocale::Language language : languages) {
        SCOPED_TRACE(QLocale::languageToString(language).toStdString());
        QLocale::setDefault(QLocale(language));
        TLxItemTree tree;
        for (int round = 0; round < 2; ++round)
            for (const QString& name : names)
                tree.Items()->Add()->SetName(name);
        ExpectLookupsMatchScan(tree.Items(), names,
                               QLocale::languageToString(language).toUtf8().constData());
        tree.SetCaseSensitive(true);
        ExpectLookupsMatchScan(tree.Items(), names, "with case");
        if (HasFatalFailure()) break;
    }
    QLocale::setDefault(saved);
}

// Names in other scripts spread over the keys as ASCII names do, so that a
// lookup among thousands of them compares a few names, not all.
TEST(NameIndex, NamesInOtherScriptsGetTheirOwnKeys) {
    const QString alphabets[] = {
        QStringLiteral("\u0430\u0431\u0432\u0433\u0434\u0435\u0436\u0437\u0438\u043a\u043b\u043c"),
        QStringLiteral("\u03b1\u03b2\u03b3\u03b4\u03b5\u03b6\u03b7\u03b8\u03b9\u03ba\u03bb\u03bc"),
        QStringLiteral("\u4e00\u4e8c\u4e09\u56db\u4e94\u516d\u4e03\u516b\u4e5d\u5341\u767e\u5343"),
        QStringLiteral("\u05d0\u05d1\u05d2\u05d3\u05d4\u05d5\u05d6\u05d7\u05d8\u05d9\u05db\u05dc"),
    };
    for (const QString& letters : alphabets) {
        SCOPED_TRACE(letters.toStdString());
        std::mt19937 rng(7);
        QSet<QString> words;
        while (words.size() < 1000) {
            QString word;
            for (int i = 0; i < 6; ++i)
                word += letters.at(static_cast<int>(rng() % letters.size()));
            words.insert(word);
        }
        QSet<quint32> keys;
        for (const QString& word : words)
            keys.insert(LxNameKey(word));
        EXPECT_GE(keys.size(), 995) << letters.toStdString();
    }
}

// Every character against every other: characters that the comparison
// finds equal, with or without case, under several locales, get the same
// key, or one of them gets the key of every name.
TEST(NameIndex, KeysNeverSeparateCharactersThatCompareEqual) {
    const QLocale saved;
    QStringList characters;
    for (char32_t code = 1; code < 0x30000; ++code) {
        if (QChar::isSurrogate(code) || QChar::category(code) == QChar::Other_NotAssigned) continue;
        characters << QString::fromUcs4(&code, 1);
    }
    std::vector<quint32> keys;
    for (const QString& c : characters)
        keys.push_back(LxNameKey(c));
    for (QLocale::Language language : {QLocale::English, QLocale::Japanese, QLocale::Turkish}) {
        QLocale::setDefault(QLocale(language));
        for (bool caseSensitive : {false, true}) {
            SCOPED_TRACE(QLocale::languageToString(language).toStdString() +
                         (caseSensitive ? " with case" : " without case"));
            auto compare = [&](int a, int b) {
                return LxCompareNames(characters[a], characters[b], caseSensitive);
            };
            std::vector<int> order(static_cast<size_t>(characters.size()));
            for (int i = 0; i < characters.size(); ++i)
                order[i] = i;
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return compare(a, b) < 0; });
            int separated = 0;
            for (size_t i = 0; i < order.size();) {
                size_t end = i + 1;
                while (end < order.size() && compare(order[i], order[end]) == 0)
                    ++end;
                // One run of equal characters: all keys that are not the
                // key of every name agree.
                quint32 runKey = LxAnyNameKey;
                for (size_t j = i; j < end; ++j) {
                    const quint32 key = keys[order[j]];
                    if (key == LxAnyNameKey) continue;
                    if (runKey == LxAnyNameKey) {
                        runKey = key;
                    } else if (key != runKey && ++separated <= 10) {
                        ADD_FAILURE() << "U+" << std::hex << characters[order[i]].toUcs4()[0]
                                      << " and U+" << characters[order[j]].toUcs4()[0]
                                      << " compare equal but get different keys";
                    }
                }
                i = end;
            }
            EXPECT_EQ(separated, 0);
        }
    }
    QLocale::setDefault(saved);
}

TEST(NameIndex, SortedCollectionsAndCollectionsWithoutEditorAgreeToo) {
    const QStringList names = TrickyNames();
    TLxItemTree tree;
    tree.Items()->SetSorted(true);
    TLxItemProps detached(nullptr);
    for (int round = 0; round < 4; ++round)
        for (const QString& name : names) {
            tree.Items()->Add()->SetName(name);
            detached.Add()->SetName(name);
        }
    ExpectLookupsMatchScan(tree.Items(), names, "sorted");
    ExpectLookupsMatchScan(&detached, names, "no editor");
    tree.SetCaseSensitive(true);
    ExpectLookupsMatchScan(tree.Items(), names, "sorted, with case");
}

// ---------------------------------------------------------------- loading

// Everything an owner can see of a tree, in pre-order.
QStringList Describe(const TLxItemTree& Tree) {
    QStringList out;
    for (int i = 0; i < Tree.AllItemCount(); ++i) {
        const TLxItemProp* item = Tree.AllItems(i);
        out << QStringLiteral("%1|%2|lvl%3|desc%4|rows%5|vis%6|row%7")
                   .arg(item->FullName(), item->Values()->Text())
                   .arg(item->Level())
                   .arg(item->DescendantCount())
                   .arg(item->SubRowCount())
                   .arg(item->IsRowVisible())
                   .arg(item->RowIndex());
    }
    return out;
}

// Records each notification as the owner sees it when it arrives.
class TNoticeTree : public TRecordingTree {
public:
    QStringList Seen;
    void ItemNotify(TLxItemProp* Item, TCollectionNotification Action) override {
        Seen << QStringLiteral("%1|%2|%3|%4")
                    .arg(static_cast<int>(Action))
                    .arg(Item->FullName())
                    .arg(Item->Level())
                    .arg(Item->Index());
        TRecordingTree::ItemNotify(Item, Action);
    }
};

struct TLoadCase {
    const char* Name;
    const char* Delimiter;
    bool Unique;
    bool CaseSensitive;
    bool Sorted;
};

// Printed by name (the raw bytes would include padding).
void PrintTo(const TLoadCase& Case, std::ostream* os) {
    *os << Case.Name;
}

class BatchedLoad : public ::testing::TestWithParam<TLoadCase> {};

// Lines with shared parents, case variants, duplicates, section and comment
// lines, empty names and steps.
QStringList MixedLines(int Count, unsigned Seed) {
    std::mt19937 rng(Seed);
    const QStringList steps = {QStringLiteral("A"),  QStringLiteral("a"), QStringLiteral("b"),
                               QStringLiteral("Bb"), QStringLiteral(""),  QStringLiteral("c::d"),
                               QStringLiteral("k"),  QStringLiteral("K")};
    QStringList lines = {QStringLiteral("[General]"), QString(), QStringLiteral("; comment")};
    for (int i = 0; i < Count; ++i) {
        QString path = steps[rng() % steps.size()];
        for (int d = rng() % 4; d > 0; --d)
            path += QLatin1Char('.') + steps[rng() % steps.size()];
        lines << path + QStringLiteral("=v") + QString::number(i);
    }
    return lines;
}

TEST_P(BatchedLoad, EndsWithTheTreeListsRowsAndReportsOfALineByLineLoad) {
    const TLoadCase c = GetParam();
    const QStringList lines = MixedLines(400, 7);
    TNoticeTree batched, stepwise;
    for (TNoticeTree* t : {&batched, &stepwise}) {
        t->SetPathDelimiter(QString::fromUtf8(c.Delimiter));
        if (c.Unique) t->SetPropertyOptions(TILEPropOptions{TILEPropOption::propUnique});
        t->SetCaseSensitive(c.CaseSensitive);
        t->Items()->SetSorted(c.Sorted);
        AddLines(*t, {QStringLiteral("old=1"), QStringLiteral("old.x=2")});
        t->ResetCounts();
        t->Seen.clear();
    }
    batched.Strings()->SetText(lines.join(QStringLiteral("\r\n")));
    stepwise.Strings()->Clear();
    AddLines(stepwise, lines);

    EXPECT_EQ(SavedLines(batched), SavedLines(stepwise));
    EXPECT_EQ(Describe(batched), Describe(stepwise));
    ExpectListsMatchTree(batched);
    EXPECT_EQ(batched.VisibleItemCount(), stepwise.VisibleItemCount());
    // Every item arrives and leaves with its own notification, in order.
    EXPECT_EQ(batched.Seen, stepwise.Seen);
    // The owner rebuilds once, after the last line.
    EXPECT_EQ(batched.WholeUpdates, 1);
    EXPECT_EQ(batched.Items()->UpdateCount(), 0);

    // Expanding everything gives the same rows too.
    for (TNoticeTree* t : {&batched, &stepwise})
        for (int i = 0; i < t->Items()->Count(); ++i)
            t->Items()->Items(i)->ExpandAll();
    EXPECT_EQ(Describe(batched), Describe(stepwise));
}

INSTANTIATE_TEST_SUITE_P(Settings, BatchedLoad,
                         ::testing::Values(TLoadCase{"plain", ".", false, false, false},
                                           TLoadCase{"unique", ".", true, false, false},
                                           TLoadCase{"cases", ".", false, true, false},
                                           TLoadCase{"sorted", ".", true, false, true},
                                           TLoadCase{"sortedRepeats", ".", false, false, true},
                                           TLoadCase{"double", "::", false, false, false},
                                           TLoadCase{"flat", "", false, false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Lines whose paths share first steps in ways a load could take wrongly
// from the line before: case variants, repeated names (the first one is
// the parent), steps that begin alike, empty steps, a step that is a
// prefix of the delimiter.
QStringList PathHintLines() {
    return {
        QStringLiteral("A.x.y=1"),
        QStringLiteral("A.x.z=2"),
        QStringLiteral("A.x=3"),
        QStringLiteral("A.x.w=4"),
        QStringLiteral("a.x.v=5"),
        QStringLiteral("A.X.u=6"),
        QStringLiteral("A.xy.t=7"),
        QStringLiteral("A.x.y.s=8"),
        QStringLiteral("A=9"),
        QStringLiteral("A.x.r=10"),
        QStringLiteral("A..q=11"),
        QStringLiteral("A..p=12"),
        QStringLiteral("A.=13"),
        QStringLiteral(".x.o=14"),
        QStringLiteral(".x.n=15"),
        QStringLiteral("A:x:m=16"),
        QStringLiteral("A::x::l=17"),
        QStringLiteral("A::x::k=18"),
        QStringLiteral("A::x:j=19"),
        QStringLiteral("B.c.d=20"),
        QStringLiteral("B.c.d.e=21"),
        QStringLiteral("B.c=22"),
        QStringLiteral("B.c.d.f=23"),
        QStringLiteral("B.cd.g=24"),
        QStringLiteral("B.c.h=25"),
        QStringLiteral("\u00c4.\u00e9.i=26"),
        QStringLiteral("\u00e4.\u00c9.j=27"),
    };
}

// A load that takes a line's parents from the line before ends with the
// tree of a load that looks every step up, for every setting above, with
// lines that share their first steps in tricky ways.
TEST_P(BatchedLoad, SharedFirstStepsFindTheItemsALookupFinds) {
    const TLoadCase c = GetParam();
    QStringList lines = PathHintLines();
    lines += PathHintLines(); // again, with every parent there already
    TNoticeTree batched, stepwise;
    for (TNoticeTree* t : {&batched, &stepwise}) {
        t->SetPathDelimiter(QString::fromUtf8(c.Delimiter));
        if (c.Unique) t->SetPropertyOptions(TILEPropOptions{TILEPropOption::propUnique});
        t->SetCaseSensitive(c.CaseSensitive);
        t->Items()->SetSorted(c.Sorted);
    }
    batched.Strings()->SetText(lines.join(QStringLiteral("\n")));
    AddLines(stepwise, lines);
    EXPECT_EQ(SavedLines(batched), SavedLines(stepwise));
    EXPECT_EQ(Describe(batched), Describe(stepwise));
    EXPECT_EQ(batched.Seen, stepwise.Seen);
}

// Lines that come back to the parents of lines further up, with other
// parents between: the tricky lines above, each followed by a line of
// another group, in a shuffled order, and paths whose delimiter occurs
// inside a step.
QStringList ComingBackLines() {
    QStringList lines;
    const QStringList tricky = PathHintLines();
    std::mt19937 rng(11);
    for (int round = 0; round < 3; ++round) {
        QStringList order = tricky;
        if (round > 0) std::shuffle(order.begin(), order.end(), rng);
        for (int i = 0; i < order.size(); ++i) {
            lines << order[i];
            lines << QStringLiteral("G%1.h.k=%2").arg(i % 3).arg(i);
        }
    }
    lines << QStringLiteral("A:::x::y=1") << QStringLiteral("A::x::y=2")
          << QStringLiteral("A:::x::z=3") << QStringLiteral("A.:x.y=4")
          << QStringLiteral("A:::x::w=5");
    return lines;
}

// A load that takes a line's parents from any line before ends with the
// tree of a load that looks every step up.
TEST_P(BatchedLoad, ParentsOfLinesFurtherUpFindTheItemsALookupFinds) {
    const TLoadCase c = GetParam();
    QStringList lines = ComingBackLines();
    lines += MixedLines(300, 5);
    lines += ComingBackLines();
    TNoticeTree batched, stepwise;
    for (TNoticeTree* t : {&batched, &stepwise}) {
        t->SetPathDelimiter(QString::fromUtf8(c.Delimiter));
        if (c.Unique) t->SetPropertyOptions(TILEPropOptions{TILEPropOption::propUnique});
        t->SetCaseSensitive(c.CaseSensitive);
        t->Items()->SetSorted(c.Sorted);
    }
    batched.Strings()->SetText(lines.join(QStringLiteral("\n")));
    AddLines(stepwise, lines);
    EXPECT_EQ(SavedLines(batched), SavedLines(stepwise));
    EXPECT_EQ(Describe(batched), Describe(stepwise));
    EXPECT_EQ(batched.Seen, stepwise.Seen);
}

// An owner that edits the tree once while a load runs, when the tree is
// about to change after the line "A.edit.go" arrived: the next line must
// not take parents from that line that the edit removed, moved or renamed.
class TEditingTree : public TNoticeTree {
public:
    std::function<void(TEditingTree&)> Edit;
    void ItemsChanging() override {
        TNoticeTree::ItemsChanging();
        if (Edit && Items()->FindByPath(QStringLiteral("A.edit.go"))) {
            auto edit = std::move(Edit);
            Edit = nullptr;
            edit(*this);
        }
    }
};

struct TEditCase {
    const char* Name;
    std::function<void(TEditingTree&)> Edit;
};

// Edits an owner makes in the middle of a load, when A's sub-items are x,
// x, y and edit.
std::vector<TEditCase> EditsOfA() {
    auto subs = [](TEditingTree& T) { return T.Items()->Items(0)->Items(); };
    return {
        {"delete the parent", [=](TEditingTree& T) { delete subs(T)->Items(3); }},
        {"rename the parent", [=](TEditingTree& T) { subs(T)->Items(3)->SetName("other"); }},
        {"rename an earlier one to its name",
         [=](TEditingTree& T) { subs(T)->Items(0)->SetName("edit"); }},
        {"move the parent first", [=](TEditingTree& T) { subs(T)->Items(3)->SetIndex(0); }},
        {"insert one of its name first",
         [=](TEditingTree& T) { subs(T)->Insert(0)->SetName("Edit"); }},
        {"add one of its name last", [=](TEditingTree& T) { subs(T)->Add()->SetName("edit"); }},
        {"sort", [=](TEditingTree& T) { subs(T)->Sort(); }},
        {"case rule", [](TEditingTree& T) { T.SetCaseSensitive(true); }},
        {"delete the line's item",
         [=](TEditingTree& T) { delete subs(T)->Items(3)->Items()->Items(0); }},
    };
}

// Loads Lines in one batch and line by line, each edit running at the
// line A.edit.go; both trees must come out alike.
void ExpectEditsSeenAlike(const QStringList& Lines, const std::vector<TEditCase>& Cases) {
    for (const TEditCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        TEditingTree batched, stepwise;
        batched.Edit = c.Edit;
        stepwise.Edit = c.Edit;
        batched.Strings()->SetText(Lines.join(QStringLiteral("\n")));
        AddLines(stepwise, Lines);
        EXPECT_FALSE(batched.Edit) << "the edit ran";
        EXPECT_FALSE(stepwise.Edit) << "the edit ran";
        EXPECT_EQ(SavedLines(batched), SavedLines(stepwise));
        EXPECT_EQ(Describe(batched), Describe(stepwise));
    }
}

TEST(PathHint, EditsDuringALoadAreSeenByTheNextLine) {
    const QStringList lines = {
        QStringLiteral("A.x.a=1"),     QStringLiteral("A.x=2"),      QStringLiteral("A.y.b=3"),
        QStringLiteral("A.edit.go=4"), QStringLiteral("A.edit.d=5"), QStringLiteral("A.edit.e=6"),
        QStringLiteral("A.EDIT.f=7"),  QStringLiteral("A.y.g=8"),    QStringLiteral("A.edit.h=9"),
    };
    ExpectEditsSeenAlike(lines, EditsOfA());
}

// The same edits while lines come back to parents that lines further up
// used, with other parents between: after the edit no line takes its
// parents from before it.
TEST(PathHint, EditsDuringALoadAreSeenByLinesThatComeBackLater) {
    std::vector<TEditCase> cases = EditsOfA();
    cases.push_back({"delete a parent further up",
                     [](TEditingTree& T) { delete T.Items()->Items(1)->Items()->Items(0); }});
    const QStringList lines = {
        QStringLiteral("A.x.a=1"),     QStringLiteral("A.x=2"),       QStringLiteral("A.y.b=3"),
        QStringLiteral("A.edit.c=4"),  QStringLiteral("B.q.r.a=5"),   QStringLiteral("B.s.a=6"),
        QStringLiteral("A.edit.go=7"), QStringLiteral("B.q.r.b=8"),   QStringLiteral("A.edit.d=9"),
        QStringLiteral("B.s.b=10"),    QStringLiteral("A.EDIT.f=11"), QStringLiteral("A.y.g=12"),
        QStringLiteral("B.q.r.c=13"),  QStringLiteral("A.edit.h=14"), QStringLiteral("B.s.c=15"),
    };
    ExpectEditsSeenAlike(lines, cases);
}

// An owner that refuses the change report of an item named "bad".
class TRefusingTree : public TRecordingTree {
public:
    void ItemsUpdate(TLxItemProp* Item) override {
        TRecordingTree::ItemsUpdate(Item);
        if (Item && Item->Name() == QLatin1String("bad"))
            throw EInvalidOperation(QStringLiteral("refused"));
    }
};

TEST(BatchedLoadFailure, KeepsTheLinesBeforeTheFailingOneAndClosesTheBracket) {
    TRefusingTree tree;
    EXPECT_THROW(tree.Strings()->SetText(QStringLiteral("a=1\r\nx.bad=2\r\nb=3\r\n")),
                 EInvalidOperation);
    EXPECT_EQ(SavedLines(tree), (QStringList{"a=1", "x=", "x.bad="}));
    EXPECT_EQ(tree.Items()->UpdateCount(), 0);
    EXPECT_EQ(tree.WholeUpdates, 1);
    ExpectListsMatchTree(tree);
}

// -------------------------------------------------------------- deep trees

// A derived item class sees every report of its subtree level by level.
class TWatchingItem : public TLxItemProp {
public:
    using TLxItemProp::TLxItemProp;
    int ChildNotices = 0;
    int ChildUpdates = 0;
    int ShowStates = 0;
    void ChildNotify(TLxItemProp* Item, TCollectionNotification Action) override {
        ++ChildNotices;
        TLxItemProp::ChildNotify(Item, Action);
    }
    void ChildUpdate(TLxItemProp* Item) override {
        ++ChildUpdates;
        TLxItemProp::ChildUpdate(Item);
    }
    void ShowStateChanged() override {
        ++ShowStates;
        TLxItemProp::ShowStateChanged();
    }
};

TEST(ReportRelay, ItemsOfADerivedClassStillSeeEveryLevelsReports) {
    TRecordingTree tree;
    auto* top = new TWatchingItem(tree.Items());
    top->SetName(QStringLiteral("top"));
    TLxItemProp* child = top->Items()->Add();
    const int notices = top->ChildNotices;
    const int updates = top->ChildUpdates;
    const int shows = top->ShowStates;
    TLxItemProp* grandchild = child->Items()->Add();
    EXPECT_GT(top->ChildNotices, notices);
    EXPECT_GT(top->ChildUpdates, updates);
    EXPECT_GT(top->ShowStates, shows);
    EXPECT_EQ(top->DescendantCount(), 2);
    tree.ResetCounts();
    grandchild->SetHint(QStringLiteral("h"));
    EXPECT_EQ(tree.ReportsFor(grandchild), 1);
    grandchild->SetVisible(false);
    ASSERT_FALSE(tree.ShowStates.empty());
    EXPECT_EQ(tree.ShowStates.back(), top);
    delete grandchild;
    EXPECT_EQ(top->DescendantCount(), 1);
}

TEST(DeepTree, TwoHundredThousandLevelsLoadSaveExpandSortAndGo) {
    constexpr int Depth = 200000;
    auto tree = std::make_unique<TRecordingTree>();
    // One line whose name is nothing but delimiters: a chain of items with
    // empty names, the last one holding the value.
    const QString line = QString(Depth, QLatin1Char('.')) + QStringLiteral("=deep");
    tree->Strings()->SetText(line + QStringLiteral("\r\nnext=1\r\n"));
    ASSERT_EQ(tree->AllItemCount(), Depth + 2);
    TLxItemProp* top = tree->Items()->Items(0);
    EXPECT_EQ(top->DescendantCount(), Depth);
    TLxItemProp* deepest = tree->AllItems(Depth);
    EXPECT_EQ(deepest->Level(), Depth);
    EXPECT_EQ(deepest->Value(), QStringLiteral("deep"));
    EXPECT_EQ(deepest->FullName(), QString(Depth, QLatin1Char('.')));
    EXPECT_EQ(tree->Items()->FindByPath(QString(Depth, QLatin1Char('.'))), deepest);
    EXPECT_EQ(tree->Strings()->IndexOfName(QString(Depth, QLatin1Char('.'))), Depth);

    // A second line along the same path reuses the whole chain.
    tree->Strings()->Add(QString(Depth, QLatin1Char('.')) + QStringLiteral("x=2"));
    EXPECT_EQ(tree->AllItemCount(), Depth + 3);
    EXPECT_EQ(top->DescendantCount(), Depth + 1);

    // Saving: with the delimiter empty the full names are the empty names
    // run together, so the file stays small while every line is written.
    tree->SetPathDelimiter(QString());
    const QStringList saved = TStrings::SplitLines(tree->Strings()->Text());
    ASSERT_EQ(saved.size(), Depth + 3);
    EXPECT_EQ(saved[Depth], QStringLiteral("=deep"));
    EXPECT_EQ(saved[Depth + 1], QStringLiteral("x=2"));
    EXPECT_EQ(saved.back(), QStringLiteral("next=1"));
    tree->SetPathDelimiter(QStringLiteral("."));

    // Expanding and collapsing everything.
    tree->Items()->BeginUpdate();
    top->ExpandAll();
    tree->Items()->EndUpdate();
    EXPECT_EQ(tree->VisibleItemCount(), Depth + 3);
    EXPECT_EQ(top->SubRowCount(), Depth + 1);
    EXPECT_TRUE(deepest->IsRowVisible());
    top->CollapseAll();
    EXPECT_EQ(tree->VisibleItemCount(), 2);
    EXPECT_EQ(top->SubRowCount(), 0);

    // A font set at the top reaches the deepest item of its kind.
    top->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    EXPECT_TRUE(deepest->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_TRUE(deepest->ParentFont());

    // Sorting every level.
    tree->Items()->SetSorted(true);
    EXPECT_EQ(tree->Items()->Items(0)->Name(), QString());
    EXPECT_EQ(tree->AllItems(Depth + 1)->Name(), QStringLiteral("x"));
    EXPECT_EQ(tree->AllItems(Depth + 2)->Name(), QStringLiteral("next"));

    // Removing the chain's line takes the whole chain; then the tree goes.
    tree->ResetCounts();
    tree->Strings()->Delete(0);
    EXPECT_EQ(tree->AllItemCount(), 1);
    EXPECT_EQ(static_cast<int>(tree->Notices.size()), Depth + 2);
    tree->Strings()->SetText(line);
    tree.reset();
}

// ------------------------------------------------------------------- fonts

// Items of a derived class make their fonts at once, as every item once
// did; they are the reference for items that make them on first use.
class TEagerItem : public TLxItemProp {
public:
    using TLxItemProp::TLxItemProp;
};

// Records the item reports and repaints by full name.
class TFontLogTree : public TRecordingTree {
public:
    QStringList Log;
    void ItemsUpdate(TLxItemProp* Item) override {
        if (Item) Log << QStringLiteral("u ") + Item->FullName();
        TRecordingTree::ItemsUpdate(Item);
    }
    void InvalidateItem(TLxItemProp* Item) override {
        Log << QStringLiteral("p ") + Item->FullName();
        TRecordingTree::InvalidateItem(Item);
    }
    // Everything else the owner hears, for the tests of whole-tree steps.
    bool LogAll = false;
    void ItemsChanging() override {
        if (LogAll) Log << QStringLiteral("c");
        TRecordingTree::ItemsChanging();
    }
    void InvalidateAll() override {
        if (LogAll) Log << QStringLiteral("a");
        TRecordingTree::InvalidateAll();
    }
    void ItemShowStateChanged(TLxItemProp* Item) override {
        if (LogAll) Log << QStringLiteral("s ") + Item->FullName();
        TRecordingTree::ItemShowStateChanged(Item);
    }
};

QStringList FontState(const TLxItemTree& Tree) {
    QStringList out;
    for (int i = 0; i < Tree.AllItemCount(); ++i) {
        const TLxItemProp* item = Tree.AllItems(i);
        out << QStringLiteral("%1 %2/%3/%4 %5/%6/%7 %8%9")
                   .arg(item->FullName())
                   .arg(item->Font()->Size())
                   .arg(item->Font()->Style().ToInt())
                   .arg(item->Font()->Name())
                   .arg(item->ValueFont()->Size())
                   .arg(item->ValueFont()->Style().ToInt())
                   .arg(item->ValueFont()->Name())
                   .arg(item->ParentFont())
                   .arg(item->ParentValueFont());
    }
    return out;
}

TEST(FontsOnFirstUse, ReadAndReportAsFontsMadeWithEveryItem) {
    for (unsigned seed : {21u, 22u, 23u, 24u, 25u, 26u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        TFontLogTree lazy, eager;
        std::mt19937 rngLazy(seed), rngEager(seed);
        auto run = [](TFontLogTree& tree, std::mt19937& rng, bool eagerItems) {
            auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
            auto add = [&](TLxItemProps* props, const QString& name) {
                TLxItemProp* item = eagerItems ? new TEagerItem(props) : props->Add();
                item->SetName(name);
                return item;
            };
            for (int i = 0; i < 4; ++i) {
                TLxItemProp* top = add(tree.Items(), QStringLiteral("t%1").arg(i));
                for (int j = 0; j < 3; ++j) {
                    TLxItemProp* mid = add(top->Items(), QStringLiteral("m%1").arg(j));
                    for (int k = 0; k < 2; ++k)
                        add(mid->Items(), QStringLiteral("l%1").arg(k));
                }
            }
            for (int step = 0; step < 60; ++step) {
                const int n = tree.AllItemCount();
                TLxItemProp* item = tree.AllItems(pick(n));
                switch (pick(9)) {
                case 0:
                    item->Font()->SetSize(8 + pick(4));
                    break;
                case 1:
                    item->ValueFont()->SetStyle(TFontStyles::FromInt(pick(4)));
                    break;
                case 2:
                    tree.Font()->SetSize(8 + pick(4));
                    break;
                case 3:
                    tree.ValueFont()->SetName(pick(2) ? QStringLiteral("Mono")
                                                      : QStringLiteral("Sans Serif"));
                    break;
                case 4:
                    item->SetCategory(!item->Category());
                    break;
                case 5:
                    item->SetParentFont(pick(2) == 0);
                    item->SetParentValueFont(pick(2) == 0);
                    break;
                case 6: {
                    // Move an item without subtree under another item.
                    TLxItemProp* target = tree.AllItems(pick(n));
                    if (!item->HasChildren() && target != item)
                        item->SetCollection(target->Items());
                    break;
                }
                case 7:
                    tree.CategoryFont()->SetStyle(TFontStyles::FromInt(pick(4)));
                    break;
                case 8:
                    add(item->Items(), QStringLiteral("n%1").arg(step));
                    break;
                }
            }
        };
        run(lazy, rngLazy, false);
        run(eager, rngEager, true);
        EXPECT_EQ(lazy.Log, eager.Log) << seed;
        EXPECT_EQ(FontState(lazy), FontState(eager)) << seed;
    }
}

// Leaves make no sub-item collection until asked; expanding, collapsing,
// sorting and copying them tell the owner exactly what leaves with a
// collection of their own tell it.
TEST(SubItemsOnFirstUse, WholeTreeStepsReportAsWithCollectionsMadeWithEveryItem) {
    for (unsigned seed : {31u, 32u, 33u, 34u}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        TFontLogTree lazy, eager;
        std::mt19937 rngLazy(seed), rngEager(seed);
        auto run = [](TFontLogTree& tree, std::mt19937& rng, bool eagerItems) {
            auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
            auto add = [&](TLxItemProps* props, const QString& name) {
                // As Add does: the collection is about to change.
                if (eagerItems) props->BeforeChange();
                TLxItemProp* item = eagerItems ? new TEagerItem(props) : props->Add();
                item->SetName(name);
                return item;
            };
            for (int i = 0; i < 3; ++i) {
                TLxItemProp* top = add(tree.Items(), QStringLiteral("t%1").arg(2 - i));
                for (int j = 0; j < 3; ++j)
                    add(top->Items(), QStringLiteral("m%1").arg(3 - j));
            }
            tree.LogAll = true;
            for (int step = 0; step < 40; ++step) {
                const int n = tree.AllItemCount();
                TLxItemProp* item = tree.AllItems(pick(n));
                switch (pick(6)) {
                case 0:
                    item->ExpandAll();
                    break;
                case 1:
                    item->CollapseAll();
                    break;
                case 2:
                    tree.Items()->SetSorted(!tree.Items()->Sorted());
                    break;
                case 3: {
                    // Copying between items of which neither holds the other.
                    TLxItemProp* source = tree.AllItems(pick(n));
                    auto holds = [](const TLxItemProp* a, const TLxItemProp* b) {
                        for (const TLxItemProp* p = b; p; p = p->ParentItem())
                            if (p == a) return true;
                        return false;
                    };
                    if (!holds(item, source) && !holds(source, item)) item->Assign(source);
                    break;
                }
                case 4:
                    tree.Items()->Sort(false);
                    break;
                case 5:
                    if (item->Level() < 2) add(item->Items(), QStringLiteral("n%1").arg(pick(5)));
                    break;
                }
            }
        };
        run(lazy, rngLazy, false);
        run(eager, rngEager, true);
        EXPECT_EQ(lazy.Log, eager.Log) << seed;
        EXPECT_EQ(SavedLines(lazy), SavedLines(eager)) << seed;
        EXPECT_EQ(Describe(lazy), Describe(eager)) << seed;
    }
}

} // namespace
