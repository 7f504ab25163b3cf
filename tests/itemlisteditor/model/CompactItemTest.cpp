// The compact item: a value held without its list until the list is asked
// for reads, reports and saves exactly as one held in the list; events and
// rarely set fields behave as plain members.

#include "ModelTestSupport.h"

#include <functional>
#include <memory>

namespace {

// What an observer can see of an item's value.
struct TValueView {
    QString Value;
    QString Display;
    bool Empty;
    QString Line;
    bool operator==(const TValueView&) const = default;
};

TValueView ViewOf(const TLxItemProp* Item) {
    return {Item->Value(), Item->DisplayName(), Item->IsValueEmpty(),
            TLxItemStrings::ItemLine(Item)};
}

void PrintTo(const TValueView& V, std::ostream* os) {
    *os << V.Value.toStdString() << " | " << V.Display.toStdString() << " | " << V.Empty << " | "
        << V.Line.toStdString();
}

// Two items side by side, one whose value list was made at once and one that
// holds its value plainly until the end; every step must look and report
// alike on both.
struct ValuePathCase {
    const char* Case;
    std::vector<QString> Values;
};

TEST(CompactValue, PlainValueReadsAndReportsAsTheList) {
    const ValuePathCase cases[] = {
        {"one line", {"x"}},
        {"same again", {"x", "x"}},
        {"cleared", {"x", ""}},
        {"empty on empty", {"", ""}},
        {"trailing blanks", {"  v \t"}},
        {"two lines", {"a\r\nb"}},
        {"one line ending in a break", {"a\r\n", "a", "a\n"}},
        {"lone breaks", {"a\rb", "a\nb"}},
        {"one empty line", {"\r\n", ""}},
        {"blank lines", {"x", "\r\n\r\n", "x"}},
        {"line then lines then line", {"p", "p\r\nq", "p"}},
        {"null and empty", {QString(), QStringLiteral(""), QString()}},
        // Short Latin-1 values are held in place, longer ones in a block, others
        // as strings.
        {"15 and 16 characters",
         {QString(15, QLatin1Char('x')), QString(16, QLatin1Char('x')),
          QString(15, QLatin1Char('x')), QString(16, QLatin1Char('y'))}},
        {"30 Latin-1 characters, then non-Latin-1 ones",
         {QStringLiteral("caf\u00e9 au lait, cr\u00e8me, th\u00e9 :"),
          QStringLiteral("\u20ac 30 characters or so, not Latin-1"),
          QString(30, QLatin1Char('x'))}},
        {"23 and 24 characters",
         {QString(23, QLatin1Char('x')), QString(24, QLatin1Char('x')),
          QString(23, QLatin1Char('x')), QString(24, QLatin1Char('y'))}},
        {"long then short then long",
         {"a value well beyond twenty-three characters", "short",
          "another value well beyond twenty-three", ""}},
        {"Latin-1 and beyond",
         {QStringLiteral("caf\u00e9 \u00ff"), QStringLiteral("\u20ac 5"),
          QStringLiteral("caf\u00e9 \u00ff"), QStringLiteral("\u00e9")}},
        {"control characters", {QStringLiteral("a\tb\u0001"), QStringLiteral("\t")}},
    };
    for (const ValuePathCase& c : cases) {
        SCOPED_TRACE(c.Case);
        TRecordingTree tree;
        TLxItemProp* listed = tree.Items()->Add();
        TLxItemProp* plain = tree.Items()->Add();
        listed->SetName("n");
        plain->SetName("n");
        ASSERT_NE(listed->Values(), nullptr);
        for (const QString& v : c.Values) {
            SCOPED_TRACE("set to \"" + v.toStdString() + "\"");
            tree.ResetCounts();
            listed->SetValue(v);
            const int listedReports = tree.ReportsFor(listed);
            plain->SetValue(v);
            EXPECT_EQ(tree.ReportsFor(plain), listedReports) << c.Case;
            EXPECT_EQ(tree.Changings, 0) << c.Case;
            EXPECT_EQ(ViewOf(plain), ViewOf(listed)) << c.Case;
        }
        const QStringList saved = SavedLines(tree);
        ASSERT_EQ(saved.size(), 2);
        EXPECT_EQ(saved[1], saved[0]) << c.Case;
        EXPECT_EQ(tree.Strings()->Text(), saved[0] + "\r\n" + saved[1] + "\r\n") << c.Case;
        // Made now, the list holds what the item held.
        EXPECT_EQ(plain->Values()->Count(), listed->Values()->Count()) << c.Case;
        EXPECT_EQ(plain->Values()->Lines(), listed->Values()->Lines()) << c.Case;
        EXPECT_EQ(plain->Values()->Text(), listed->Values()->Text()) << c.Case;
        EXPECT_EQ(ViewOf(plain), ViewOf(listed)) << c.Case;
    }
}

TEST(CompactValue, TheListMadeLateIsTheValueFromThenOn) {
    TRecordingTree tree;
    tree.SetValueColumnCount(2);
    TLxItemProp* item = tree.Items()->Add();
    item->SetValue("a");
    tree.ResetCounts();
    // Reading a cell fits the made list to the grid's two value columns
    // without a report, as before.
    EXPECT_EQ(item->Values()->Get(1), "");
    EXPECT_EQ(item->Values()->Lines(), (QStringList{"a", ""}));
    EXPECT_EQ(tree.ReportsFor(item), 0);
    item->Values()->Put(1, "b");
    EXPECT_EQ(tree.ReportsFor(item), 1);
    EXPECT_EQ(item->Value(), "a\r\nb");
    EXPECT_EQ(TLxItemStrings::ItemLine(item), "=a\r\nb");
    item->SetValue("c");
    EXPECT_EQ(item->Values()->Lines(), (QStringList{"c"}));
    EXPECT_EQ(tree.ReportsFor(item), 2);
}

TEST(CompactValue, CurrentValueColumnGoesThroughTheList) {
    TRecordingTree tree;
    tree.SetValueColumnCount(2);
    TLxItemProp* item = tree.Items()->Add();
    item->SetValue("a");
    tree.SetCurrent(item, 2);
    EXPECT_EQ(item->Value(), "");
    item->SetValue("b");
    tree.SetCurrent(nullptr, 0);
    EXPECT_EQ(item->Values()->Lines(), (QStringList{"a", "b"}));
    EXPECT_EQ(item->Value(), "a\r\nb");
}

// Copying an item copies its value whichever way either side holds it, with
// the one report of the list's copy.
TEST(CompactValue, AssignCopiesPlainAndListedValuesAlike) {
    struct Case {
        bool SourceListed;
        bool TargetListed;
        QString Source;
        QString Target;
    };
    const Case cases[] = {
        {false, false, "v", "w"}, {false, true, "v", "w"},  {true, false, "v", "w"},
        {true, true, "v", "w"},   {false, false, "", "w"},  {true, false, "a\r\nb", ""},
        {false, true, "v", "v"},  {false, false, "v", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.SourceListed ? "listed" : "plain") << " \"" << c.Source.toStdString()
                     << "\" onto " << (c.TargetListed ? "listed" : "plain") << " \""
                     << c.Target.toStdString() << "\"");
        TRecordingTree tree;
        TLxItemProp* src = tree.Items()->Add();
        TLxItemProp* dst = tree.Items()->Add();
        src->SetValue(c.Source);
        dst->SetValue(c.Target);
        if (c.SourceListed) src->Values();
        if (c.TargetListed) dst->Values();
        const QStringList sourceLines = TStrings::SplitLines(c.Source);
        tree.ResetCounts();
        dst->Assign(src);
        EXPECT_EQ(dst->Values()->Lines(), sourceLines) << c.SourceListed << c.TargetListed;
        EXPECT_EQ(dst->Value(), src->Value());
        // Assign ends with a report of its own; the value adds one.
        EXPECT_EQ(tree.ReportsFor(dst), 2) << c.SourceListed << c.TargetListed;
    }
}

TEST(CompactValue, LoadedValuesSaveAsTheyCameIn) {
    TLxItemTree tree;
    const QString text = "a.b=1\r\na.c= two \r\nd=\r\ne\r\nf==x\r\n";
    tree.Strings()->SetText(text);
    EXPECT_EQ(tree.Strings()->Text(), "a=\r\na.b=1\r\na.c= two\r\nd=\r\ne=\r\nf==x\r\n");
    EXPECT_EQ(tree.Items()->FindByPath("a.c")->Values()->Lines(), QStringList{" two "});
    EXPECT_EQ(tree.Items()->FindByPath("d")->Values()->Count(), 0);
}

// A whole-text load takes its values from the text without making strings
// of them first; it ends with the values, lines and reports of adding the
// lines one by one as strings.
TEST(CompactValue, WholeTextLoadStoresValuesAsLineByLine) {
    const QStringList values = {
        "v",
        "",
        "same",
        "a long value beyond twenty-three characters",
        QString(23, 'x'),
        QString(24, 'y'),
        QStringLiteral("caf\u00e9"),
        QStringLiteral("\u20ac 5"),
        "x=y",
        " padded  ",
    };
    QStringList lines;
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("g%1.k%2=%3").arg(i % 3).arg(i % 7).arg(values[i % values.size()]);
    for (const bool unique : {false, true}) {
        SCOPED_TRACE(unique ? "unique names" : "names may repeat");
        TRecordingTree whole, stepwise;
        for (TRecordingTree* t : {&whole, &stepwise}) {
            if (unique) t->SetPropertyOptions(TILEPropOptions{TILEPropOption::propUnique});
            t->ResetCounts();
        }
        whole.Strings()->SetText(lines.join("\r\n"));
        stepwise.Items()->BeginUpdate();
        AddLines(stepwise, lines);
        stepwise.Items()->EndUpdate();
        EXPECT_EQ(SavedLines(whole), SavedLines(stepwise)) << unique;
        EXPECT_EQ(whole.ItemUpdates.size(), stepwise.ItemUpdates.size()) << unique;
        ASSERT_EQ(whole.AllItemCount(), stepwise.AllItemCount());
        for (int i = 0; i < whole.AllItemCount(); ++i) {
            EXPECT_EQ(whole.AllItems(i)->Value(), stepwise.AllItems(i)->Value());
            EXPECT_EQ(whole.AllItems(i)->Values()->Lines(),
                      stepwise.AllItems(i)->Values()->Lines());
        }
    }
}

// ------------------------------------------------------------------ events

TEST(CompactEvents, ReadAndWriteAsHandlers) {
    TLxItemTree tree;
    TLxItemProp* item = tree.Items()->Add();
    EXPECT_FALSE(item->OnValidate());
    EXPECT_THROW(item->OnValidate()(nullptr, item, 1), std::bad_function_call);

    int calls = 0;
    int lastCol = -1;
    item->SetOnValidate([&](TObject*, TLxItemProp*, int ACol) {
        ++calls;
        lastCol = ACol;
    });
    ASSERT_TRUE(item->OnValidate());
    item->OnValidate()(nullptr, item, 3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastCol, 3);

    // Copied through AssignEvents: both hold a working handler.
    TLxItemProp* other = tree.Items()->Add();
    other->AssignEvents(item);
    ASSERT_TRUE(other->OnValidate());
    other->OnValidate()(nullptr, other, 4);
    EXPECT_EQ(calls, 2);

    // An empty std::function and nullptr both unset.
    item->SetOnValidate(TLxOnValidateEvent{});
    EXPECT_FALSE(item->OnValidate());
    other->SetOnValidate(nullptr);
    EXPECT_FALSE(other->OnValidate());
    const TLxOnValidateEvent& asFunction = other->OnValidate();
    EXPECT_FALSE(asFunction);
    EXPECT_TRUE(other->OnValidate() == nullptr);
    item->SetOnValidate(other->OnValidate());
    EXPECT_TRUE(item->OnValidate() == nullptr);
    item->SetOnValidate([](TObject*, TLxItemProp*, int) {});
    item->SetOnValidate({});
    EXPECT_FALSE(item->OnValidate());

    TLxItemProp* source = tree.Items()->Add();
    int clicks = 0;
    source->SetOnEditButtonClick(TNotifyEvent([&](TObject*) { ++clicks; }));
    item->AssignEvents(source);
    item->OnEditButtonClick()(item);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(item->OnGetPickList());
}

// Whether Item has its block of rarely set fields: an item without it
// answers reads of them with shared defaults, so its hint is the very
// string that an untouched item gives.
bool HasBlock(const TLxItemProp* Item, const TLxItemProp* Untouched) {
    return &Item->Hint() != &Untouched->Hint();
}

// The events live in the block: reading them, copying unset ones and
// clearing them make no block.
TEST(CompactEvents, UnsetEventsMakeNoBlock) {
    struct Case {
        const char* Name;
        std::function<void(TLxItemProp* Item, const TLxItemProp* NoEvents)> Step;
    };
    const Case cases[] = {
        {"the three getters read",
         [](TLxItemProp* Item, const TLxItemProp*) {
             EXPECT_FALSE(Item->OnEditButtonClick());
             EXPECT_FALSE(Item->OnGetPickList());
             EXPECT_FALSE(Item->OnValidate());
         }},
        {"events copied from an item without any",
         [](TLxItemProp* Item, const TLxItemProp* NoEvents) { Item->AssignEvents(NoEvents); }},
        {"empty handlers set",
         [](TLxItemProp* Item, const TLxItemProp*) {
             Item->SetOnEditButtonClick(TNotifyEvent{});
             Item->SetOnGetPickList(nullptr);
             Item->SetOnValidate({});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLxItemTree tree;
        const TLxItemProp* untouched = tree.Items()->Add();
        TLxItemProp* noEvents = tree.Items()->Add();
        TLxItemProp* item = tree.Items()->Add();
        c.Step(item, noEvents);
        EXPECT_FALSE(HasBlock(item, untouched));
        EXPECT_FALSE(HasBlock(noEvents, untouched));
        EXPECT_FALSE(item->OnEditButtonClick());
        EXPECT_FALSE(item->OnGetPickList());
        EXPECT_FALSE(item->OnValidate());
        EXPECT_FALSE(HasBlock(item, untouched));
    }
}

TEST(CompactEvents, SetThenClearedEachEventWorksAndReadsUnset) {
    TLxItemTree tree;
    const TLxItemProp* untouched = tree.Items()->Add();
    TLxItemProp* item = tree.Items()->Add();
    QStringList ran;
    item->SetOnEditButtonClick([&](TObject*) { ran << "click"; });
    EXPECT_TRUE(HasBlock(item, untouched));
    item->SetOnGetPickList([&](TObject*, const QString&, TStrings*) { ran << "list"; });
    item->SetOnValidate([&](TObject*, TLxItemProp*, int) { ran << "validate"; });
    item->SetHint(QStringLiteral("h"));
    item->OnEditButtonClick()(item);
    item->OnGetPickList()(item, QString(), nullptr);
    item->Validate();
    EXPECT_EQ(ran, (QStringList{"click", "list", "validate"}));

    // Copied to an item without events, then cleared on the source.
    TLxItemProp* copy = tree.Items()->Add();
    copy->AssignEvents(item);
    EXPECT_TRUE(copy->OnEditButtonClick() && copy->OnGetPickList() && copy->OnValidate());
    item->SetOnEditButtonClick(nullptr);
    item->SetOnGetPickList({});
    item->SetOnValidate(TLxOnValidateEvent{});
    EXPECT_FALSE(item->OnEditButtonClick());
    EXPECT_FALSE(item->OnGetPickList());
    EXPECT_FALSE(item->OnValidate());
    EXPECT_EQ(item->Hint(), "h"); // the rest of the block stays

    // Events copied from an item without any clear those held.
    copy->AssignEvents(untouched);
    EXPECT_FALSE(copy->OnEditButtonClick());
    EXPECT_FALSE(copy->OnGetPickList());
    EXPECT_FALSE(copy->OnValidate());
    EXPECT_EQ(ran.size(), 3);
}

// A handler may replace itself while it runs.
TEST(CompactEvents, ValidateHandlerThatClearsItself) {
    TLxItemTree tree;
    TLxItemProp* item = tree.Items()->Add();
    auto token = std::make_shared<int>(0);
    int calls = 0;
    item->SetOnValidate([token, &calls](TObject*, TLxItemProp* Item, int) {
        Item->SetOnValidate(nullptr);
        ++calls;
        EXPECT_EQ(*token, 0);
    });
    const std::weak_ptr<int> watch = token;
    token.reset();
    item->Validate();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(item->OnValidate());
    EXPECT_TRUE(watch.expired());
}

// ------------------------------------------------------------ rare fields

TEST(CompactFields, RareFieldsReadDefaultsUntilSetAndCopy) {
    TRecordingTree tree;
    TLxItemProp* item = tree.Items()->Add();
    EXPECT_TRUE(item->Hint().isEmpty());
    EXPECT_TRUE(item->EditMask().isEmpty());
    EXPECT_EQ(item->Data(), nullptr);
    EXPECT_EQ(item->Tag(), 0);
    EXPECT_FALSE(item->HasPickList());
    EXPECT_EQ(item->EditStyle(), TEditStyle::esSimple);

    tree.ResetCounts();
    item->SetHint("");
    item->SetEditMask("");
    item->SetData(nullptr);
    EXPECT_EQ(tree.ReportsFor(item), 0);

    TObject data;
    item->SetHint("h");
    item->SetEditMask("000");
    item->SetData(&data);
    item->SetTag(7);
    item->PickList()->Add("p");
    EXPECT_EQ(item->EditStyle(), TEditStyle::esPickList);
    EXPECT_EQ(tree.ReportsFor(item), 4); // hint, mask, data, edit style

    TLxItemProp* copy = tree.Items()->Add();
    copy->Assign(item);
    EXPECT_EQ(copy->Hint(), "h");
    EXPECT_EQ(copy->EditMask(), "000");
    EXPECT_EQ(copy->Data(), &data);
    EXPECT_EQ(copy->Tag(), 7);
    EXPECT_EQ(copy->PickList()->Count(), 1);

    // Copying defaults back clears them again.
    TLxItemProp* blank = tree.Items()->Add();
    copy->Assign(blank);
    EXPECT_TRUE(copy->Hint().isEmpty());
    EXPECT_TRUE(copy->EditMask().isEmpty());
    EXPECT_EQ(copy->Data(), nullptr);
    EXPECT_EQ(copy->Tag(), 0);
    EXPECT_FALSE(copy->HasPickList());
}

// Values of every form (in place, a Latin-1 block, a string) read, compare,
// copy and move as the string they were given, also when a value changes
// from one form to another, and go through an item and its line alike.
TEST(CompactValue, ValuesOfEveryFormReadCopyAndMoveAlike) {
    const QString values[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("a"),
        QString(15, QLatin1Char('x')), // the longest held in place
        QString(16, QLatin1Char('y')), // the shortest held in a block
        QStringLiteral(
            "caf\u00e9 cr\u00e8me br\u00fbl\u00e9e \u00ff and more"), // Latin-1 beyond ASCII
        QString(300, QLatin1Char('z')),
        QStringLiteral("\u0100"), // beyond Latin-1, short
        QStringLiteral("a price in \u20ac, long enough for a block"),
        QStringLiteral("\t\u0001 "),
        QStringLiteral("  trailing blanks        \t"),
    };
    auto isLatin1 = [](const QString& S) {
        for (QChar c : S)
            if (c.unicode() > 0xFF) return false;
        return true;
    };
    for (const QString& value : values) {
        SCOPED_TRACE("\"" + value.toStdString() + "\"");
        TLxCompactValue v;
        v.Assign(value);
        EXPECT_EQ(v.ToString(), value);
        EXPECT_EQ(v.IsEmpty(), value.isEmpty());
        EXPECT_TRUE(v.Equals(value));
        EXPECT_FALSE(v.Equals(value + QLatin1Char('x')));
        if (!value.isEmpty()) {
            EXPECT_FALSE(v.Equals(value.left(value.size() - 1)));
        }
        EXPECT_EQ(v.IsLatin1(), isLatin1(value));
        if (v.IsLatin1())
            EXPECT_EQ(v.Latin1View(), value);
        else
            EXPECT_EQ(v.WideValue(), value);
        EXPECT_EQ(v.TextAddress() == nullptr,
                  value.size() <= TLxCompactValue::ShortSize && isLatin1(value));
        QString line = QStringLiteral("k=");
        v.AppendTo(line);
        EXPECT_EQ(line, QStringLiteral("k=") + value);

        // Given as a view with the string beside it.
        TLxCompactValue given;
        given.Assign(QStringView(value), &value);
        EXPECT_EQ(given.ToString(), value);

        // Copies and moves keep the value; every earlier form is replaced,
        // and a moved-from value is empty.
        TLxCompactValue copy(v);
        EXPECT_EQ(copy.ToString(), value);
        TLxCompactValue moved(std::move(copy));
        EXPECT_EQ(moved.ToString(), value);
        EXPECT_TRUE(copy.IsEmpty());
        for (const QString& other : values) {
            SCOPED_TRACE("over \"" + other.toStdString() + "\"");
            TLxCompactValue target;
            target.Assign(other);
            target = v;
            EXPECT_EQ(target.ToString(), value);
            EXPECT_EQ(v.ToString(), value);
            target.Assign(other);
            EXPECT_EQ(target.ToString(), other);
            TLxCompactValue source(v);
            target = std::move(source);
            EXPECT_EQ(target.ToString(), value);
            EXPECT_TRUE(source.IsEmpty());
            target.Assign(value);
            target.Assign(other, &other);
            EXPECT_EQ(target.ToString(), other);
        }
        TLxCompactValue& self = v;
        v = self;
        EXPECT_EQ(v.ToString(), value);
        // A part of its own string.
        if (!v.IsLatin1()) {
            v.Assign(QStringView(v.WideValue()).mid(1));
            EXPECT_EQ(v.ToString(), value.mid(1));
        }

        // Through an item: set from and to every other form, it reads,
        // saves and loads as an item whose value list holds the value.
        TLxItemTree tree;
        TLxItemProp* listed = tree.Items()->Add();
        TLxItemProp* item = tree.Items()->Add();
        listed->SetName(QStringLiteral("k"));
        item->SetName(QStringLiteral("k"));
        ASSERT_NE(listed->Values(), nullptr);
        listed->SetValue(value);
        for (const QString& other : values) {
            item->SetValue(other);
            item->SetValue(value);
            EXPECT_EQ(ViewOf(item), ViewOf(listed));
        }
        const QStringList saved = SavedLines(tree);
        ASSERT_EQ(saved.size(), 2);
        EXPECT_EQ(saved[1], saved[0]);
        TLxItemTree loaded;
        AddLines(loaded, {saved[1]});
        EXPECT_EQ(ViewOf(loaded.Items()->Items(0)), ViewOf(item));
    }
}

// ----------------------------------------------------------------- counts

// An item keeps its descendant and row counts in its sub-item collection:
// a leaf without one counts nothing beneath it, and the counts above stay
// right when the collection is made late, fills and empties again.
TEST(CompactCounts, LeavesWithoutCollectionCountAsEmptyOnes) {
    struct Case {
        const char* Name;
        bool ReadFirst; // counts read (and cached) before the collection is made
        bool Expanded;  // the leaf expanded before its child comes
    };
    const Case cases[] = {
        {"read, then made", true, false},
        {"made, then read", false, false},
        {"read, then made, expanded first", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLxItemTree tree;
        TLxItemProp* top = tree.Items()->Add();
        TLxItemProp* p = top->Items()->Add();
        TLxItemProp* x = p->Items()->Add();
        top->Expand();
        p->Expand();
        ASSERT_EQ(x->ItemCount(), 0);
        if (c.ReadFirst) {
            EXPECT_EQ(top->SubRowCount(), 2);
            EXPECT_EQ(top->DescendantCount(), 2);
            EXPECT_EQ(x->SubRowCount(), 0);
            EXPECT_EQ(x->DescendantCount(), 0);
        }
        if (c.Expanded) x->Expand();
        ASSERT_NE(x->Items(), nullptr);
        EXPECT_EQ(x->SubRowCount(), 0);
        EXPECT_EQ(x->DescendantCount(), 0);
        EXPECT_EQ(top->SubRowCount(), 2);
        EXPECT_EQ(p->DescendantCount(), 1);

        TLxItemProp* y = x->Items()->Add();
        x->Expand();
        EXPECT_EQ(x->SubRowCount(), 1);
        EXPECT_EQ(x->DescendantCount(), 1);
        EXPECT_EQ(p->SubRowCount(), 2);
        EXPECT_EQ(top->SubRowCount(), 3);
        EXPECT_EQ(top->DescendantCount(), 3);
        x->Collapse();
        EXPECT_EQ(top->SubRowCount(), 2);
        EXPECT_EQ(top->DescendantCount(), 3);
        delete y;
        EXPECT_EQ(x->SubRowCount(), 0);
        EXPECT_EQ(x->DescendantCount(), 0);
        EXPECT_EQ(top->SubRowCount(), 2);
        EXPECT_EQ(top->DescendantCount(), 2);
        ExpectListsMatchTree(tree);
    }
}

// The sub-item collection and the rarely set fields share one link: made in
// either order, each keeps what it holds, and the subtree goes with its
// parent.
TEST(CompactFields, SubItemsAndRareFieldsInEitherOrder) {
    struct Case {
        const char* Name;
        std::function<void(TLxItemProp*)> Before, After;
    };
    auto setRare = [](TLxItemProp* Item) {
        Item->SetHint(QStringLiteral("hint"));
        Item->SetTag(7);
        Item->PickList()->Add(QStringLiteral("one"));
    };
    auto addChildren = [](TLxItemProp* Item) {
        Item->Items()->Add()->SetName(QStringLiteral("c1"));
        Item->Items()->Add()->SetName(QStringLiteral("c2"));
    };
    auto readValues = [](TLxItemProp* Item) { ASSERT_NE(Item->Values(), nullptr); };
    const Case cases[] = {
        {"sub-items, then rare fields", addChildren, setRare},
        {"rare fields, then sub-items", setRare, addChildren},
        {"value list, then sub-items and rare fields", readValues,
         [&](TLxItemProp* Item) {
             addChildren(Item);
             setRare(Item);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TLxItemTree tree;
        TLxItemProp* keep = tree.Items()->Add();
        keep->SetName(QStringLiteral("keep"));
        TLxItemProp* item = tree.Items()->Add();
        item->SetName(QStringLiteral("p"));
        item->SetValue(QStringLiteral("v"));
        c.Before(item);
        c.After(item);
        item->Expand();
        EXPECT_EQ(NamesOf(item->Items()), (QStringList{"c1", "c2"}));
        EXPECT_EQ(item->ItemCount(), 2);
        EXPECT_EQ(item->DescendantCount(), 2);
        EXPECT_EQ(item->SubRowCount(), 2);
        EXPECT_EQ(item->Hint(), "hint");
        EXPECT_EQ(item->Tag(), 7);
        EXPECT_TRUE(item->HasPickList());
        EXPECT_EQ(item->Value(), "v");
        EXPECT_EQ(tree.Items()->FindByPath(QStringLiteral("p.c2")), item->Items()->Items(1));
        ExpectListsMatchTree(tree);

        // A copy holds both, each in its own item.
        TLxItemProp* copy = tree.Items()->Add();
        copy->Assign(item);
        EXPECT_EQ(NamesOf(copy->Items()), (QStringList{"c1", "c2"}));
        EXPECT_EQ(copy->Hint(), "hint");
        EXPECT_EQ(copy->Tag(), 7);
        EXPECT_NE(copy->Items(), item->Items());

        delete item;
        delete copy;
        EXPECT_EQ(tree.AllItemCount(), 1);
        EXPECT_EQ(NamesOf(tree.Items()), (QStringList{"keep"}));
        ExpectListsMatchTree(tree);
    }
}

// ------------------------------------------------------------------ names

// Names held in place and names held as strings read, compare and go
// through the tree alike, also when an item's name changes from one form
// to the other.
TEST(CompactName, NamesReadAndCompareAsGiven) {
    const QString sixteen = QStringLiteral("abcdefghijklmnop");
    const QString names[] = {
        QString(),
        QStringLiteral("a"),
        QStringLiteral("fifteen chars!!"),      // the longest held in place
        sixteen,                                // the shortest held as a string
        QStringLiteral("\u00e9t\u00e9 \u00ff"), // Latin-1 beyond ASCII
        QStringLiteral("\u0100"),               // beyond Latin-1
        QStringLiteral("name with \u20ac sign"),
        QString(300, QLatin1Char('x')),
        QStringLiteral("  key = "),
    };
    for (const QString& name : names) {
        SCOPED_TRACE("\"" + name.toStdString() + "\"");
        TLxCompactName n;
        n.Assign(name);
        EXPECT_EQ(n.ToString(), name);
        EXPECT_EQ(n.Size(), name.size());
        EXPECT_EQ(n.IsEmpty(), name.isEmpty());
        EXPECT_TRUE(n.Equals(name));
        EXPECT_FALSE(n.Equals(name + QLatin1Char('x')));
        EXPECT_FALSE(n.Equals(name.toUpper() + QLatin1Char('x')));
        QString line = QStringLiteral("p.");
        n.AppendTo(line);
        EXPECT_EQ(line, QStringLiteral("p.") + name);

        // Copies and moves keep the name; every earlier form is replaced.
        TLxCompactName copy(n);
        EXPECT_EQ(copy.ToString(), name);
        TLxCompactName moved(std::move(copy));
        EXPECT_EQ(moved.ToString(), name);
        for (const QString& other : names) {
            TLxCompactName target;
            target.Assign(other);
            target = n;
            EXPECT_EQ(target.ToString(), name);
            target.Assign(other);
            EXPECT_EQ(target.ToString(), other);
            TLxCompactName source(n);
            target = std::move(source);
            EXPECT_EQ(target.ToString(), name);
        }

        // Through an item: renamed from and to every other form.
        TLxItemTree tree;
        TLxItemProp* item = tree.Items()->Add();
        for (const QString& other : names) {
            item->SetName(other);
            item->SetName(name);
            EXPECT_EQ(item->Name(), name);
            EXPECT_EQ(item->FullName(), name);
        }
        if (!name.isEmpty()) {
            EXPECT_EQ(tree.Items()->IndexOfName(name), 0);
        }
    }
}

// Names of every form load, look up and save as they came in.
TEST(CompactName, NamesOfEveryFormLoadAndSaveAlike) {
    TLxItemTree tree;
    const QStringList lines = {
        QStringLiteral("short.key=1"),
        QStringLiteral("a rather long group name.key=2"),
        QStringLiteral("a rather long group name.another rather long key=3"),
        QStringLiteral("SHORT.\u00e9t\u00e9=4"),
        QStringLiteral("\u0100.x=5"),
    };
    AddLines(tree, lines);
    EXPECT_EQ(SavedLines(tree),
              (QStringList{"short=", "short.key=1", "short.\u00e9t\u00e9=4",
                           "a rather long group name=", "a rather long group name.key=2",
                           "a rather long group name.another rather long key=3",
                           "\u0100=", "\u0100.x=5"}));
    EXPECT_NE(tree.Items()->FindByPath(QStringLiteral("A RATHER LONG GROUP NAME.KEY")), nullptr);
    EXPECT_NE(tree.Items()->FindByPath(QStringLiteral("short.\u00c9T\u00c9")), nullptr);
}

} // namespace
