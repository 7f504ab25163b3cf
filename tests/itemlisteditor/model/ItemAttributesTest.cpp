// Item attributes: name order, unique names, lookup by key, categories,
// pick lists, read-only and enabled states, copying, value columns and
// validation.

#include "ModelTestSupport.h"

#include "itemlisteditor/model/LxConsts.h"
#include "platform/runtime/RtlConsts.h"

#include <functional>

namespace {

// Fixture giving each test a fresh TRecordingTree. Tests call ResetCounts just before the step
// under test, so WholeUpdates, Changings, Notices, ShowStates and ReportsFor count only the
// notifications that step produced.
struct AttributesTest : ::testing::Test {
    TRecordingTree Tree;
    TLxItemProps* Top() { return Tree.Items(); }
    // AddNamed appends with Add and then renames. In a sorted collection the rename is what places
    // the item, and under propUnique the SetName call is where a clashing name raises.
    TLxItemProp* AddNamed(TLxItemProps* Props, const QString& Name) {
        TLxItemProp* item = Props->Add();
        item->SetName(Name);
        return item;
    }
    void AddNames(TLxItemProps* Props, const QStringList& Names) {
        for (const QString& n : Names)
            AddNamed(Props, n);
    }
};

// ------------------------------------------------------------------ sorting

TEST_F(AttributesTest, RenamingInASortedCollectionMovesTheItemToItsPlace) {
    // Each case renames From in the sorted list a,c,e,g and gives the order expected afterwards.
    // For example, "c" to "C" gives a,C,e,g, so "C" lands between a and e rather than before "a":
    // the order is not by raw character codes, while "A" still goes ahead of "a".
    const struct {
        const char* From;
        const char* To;
        QStringList Order;
    } cases[] = {
        {"c", "f", {"a", "e", "f", "g"}}, {"c", "d", {"a", "d", "e", "g"}},
        {"e", "b", {"a", "b", "c", "g"}}, {"a", "z", {"c", "e", "g", "z"}},
        {"g", "A", {"A", "a", "c", "e"}}, {"c", "C", {"a", "C", "e", "g"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " to " + c.To);
        // A fresh tree per case keeps one rename from changing the start of the next.
        TLxItemTree tree;
        TLxItemProps* top = tree.Items();
        top->SetSorted(true);
        for (const char* n : {"a", "c", "e", "g"})
            top->Add()->SetName(n);
        ASSERT_EQ(NamesOf(top), (QStringList{"a", "c", "e", "g"}));
        // IndexOfName finds From among the current names; the rename alone must move the item to
        // its sorted place.
        top->Items(top->IndexOfName(c.From))->SetName(c.To);
        EXPECT_EQ(NamesOf(top), c.Order) << c.From << " -> " << c.To;
    }
}

TEST_F(AttributesTest, TurningSortedOnSortsEveryLevelAndOffKeepsTheOrder) {
    // AddLines builds the nesting from dotted paths. "b", "a" and "a.q" exist only as parents, so
    // they save as lines with an empty value ("a=", "a.q=").
    AddLines(Tree, {"b.z=1", "b.y=2", "a.q.k=3", "a.q.c=4", "a.p=5", "C=6"});
    Tree.ResetCounts();
    Top()->SetSorted(true);
    // Every level comes out sorted, and "C" follows lowercase "b", matching the ordering seen in
    // the rename cases.
    EXPECT_EQ(SavedLines(Tree), (QStringList{"a=", "a.p=5", "a.q=", "a.q.c=4", "a.q.k=3",
                                             "b=", "b.y=2", "b.z=1", "C=6"}));
    EXPECT_TRUE(Top()->FindByPath("a.q")->Items()->Sorted());
    // The whole recursive sort must arrive as a single whole update, not one per level, plus at
    // least one full repaint.
    EXPECT_EQ(Tree.WholeUpdates, 1); // one report for the whole sort
    EXPECT_GE(Tree.RepaintsAll, 1);
    ExpectListsMatchTree(Tree);

    // New levels take the flag; new names find their place.
    AddLines(Tree, {"a.q.d=7", "B2=8"});
    // Both the new "d" at level a.q and the new top-level "B2" are placed in order at once, so
    // that level inherited the flag set on the top collection.
    EXPECT_EQ(NamesOf(Top()->FindByPath("a.q")->Items()), (QStringList{"c", "d", "k"}));
    EXPECT_EQ(NamesOf(Top()), (QStringList{"a", "b", "B2", "C"}));

    // Clearing the flag on the top clears it on sub-levels too, as the next check shows.
    Top()->SetSorted(false);
    EXPECT_FALSE(Top()->FindByPath("a.q")->Items()->Sorted());
    AddLines(Tree, {"0=9"});
    // "0" would sort first, but with sorting off it is appended at the end.
    EXPECT_EQ(NamesOf(Top()), (QStringList{"a", "b", "B2", "C", "0"}));
}

// With Sorted on, both Sort and CustomSort do nothing. Even a comparator that returns 1 for every
// pair leaves a,b unchanged, and no whole update is reported.
TEST_F(AttributesTest, SortRequestsLeaveASortedCollectionAlone) {
    AddNames(Top(), {"b", "a"});
    Top()->SetSorted(true);
    // Gives "a" a sub-level so that a recursive sort would have a second level to touch.
    Top()->Items(0)->Items()->Add();
    Tree.ResetCounts();
    Top()->Sort();
    Top()->CustomSort([](TLxItemProps*, int, int) { return 1; });
    EXPECT_EQ(NamesOf(Top()), (QStringList{"a", "b"}));
    EXPECT_EQ(Tree.WholeUpdates, 0);
}

TEST_F(AttributesTest, SortOrdersRecursivelyOrOneLevelOnly) {
    AddLines(Tree, {"b.z=1", "b.y=2", "a=3"});
    // Sort(true) orders the top level only: b's children keep their insertion order z,y. The plain
    // Sort() below then reaches them and gives y,z.
    Top()->Sort(true);
    EXPECT_EQ(NamesOf(Top()), (QStringList{"a", "b"}));
    EXPECT_EQ(NamesOf(Top()->Items(1)->Items()), (QStringList{"z", "y"}));
    Top()->Sort();
    EXPECT_EQ(NamesOf(Top()->Items(1)->Items()), (QStringList{"y", "z"}));
    // A one-off Sort orders the items but does not turn on the Sorted flag.
    EXPECT_FALSE(Top()->Sorted());
    // A custom order, here by value, descending.
    AddLines(Tree, {"c=9"});
    // The comparator compares J's value with I's, so larger values come first. With values c=9,
    // a=3 and b empty (b is only a parent), the order is c,a,b.
    Top()->CustomSort([](TLxItemProps* List, int I, int J) {
        return List->Items(J)->Value().compare(List->Items(I)->Value());
    });
    EXPECT_EQ(NamesOf(Top()), (QStringList{"c", "a", "b"}));
}

TEST_F(AttributesTest, QuickSortHandlesManyEqualAndReversedNames) {
    // 200 names drawn from the digits 0 to 6, starting at 3 and running downward
    // (3,2,1,0,6,5,...), so the input has long reversed runs and each name appears about 28 times.
    QStringList names;
    for (int i = 0; i < 200; ++i)
        names << QString::number((199 - i) % 7);
    AddNames(Top(), names);
    Top()->Sort();
    QStringList sorted = NamesOf(Top());
    QStringList expected = names;
    // std::sort gives the expected order because single digits have no case, so plain string order
    // matches the collection's name order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
}

TEST_F(AttributesTest, FindGivesTheFirstPositionNotBelowTheName) {
    // Find returns true with the first matching position, or false with the position where the
    // name would go. With duplicates "c","c", the name "C" finds index 1 regardless of case; "d"
    // gives 3 (before e), "z" gives the count 4 and "0" gives 0.
    AddNames(Top(), {"a", "c", "c", "e"});
    const struct {
        const char* Name;
        bool Found;
        int Index;
    } cases[] = {{"0", false, 0}, {"a", true, 0}, {"C", true, 1}, {"d", false, 3}, {"z", false, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starting at -1 proves that Find writes the index in every case, including misses.
        int index = -1;
        EXPECT_EQ(Top()->Find(c.Name, index), c.Found) << c.Name;
        EXPECT_EQ(index, c.Index) << c.Name;
    }
}

// --------------------------------------------------------------- uniqueness

TEST_F(AttributesTest, UniqueNamesApplyToSiblingsOnly) {
    // The tree's case sensitivity decides whether "PORT" clashes with "Port". Empty names never
    // clash, and without propUnique no clash is checked at all.
    const struct {
        bool Unique;
        bool CaseSensitive;
        const char* Rename; // the second sibling is renamed to this
        bool Raises;
    } cases[] = {
        {true, false, "Port", true},  {true, false, "PORT", true},   {true, true, "PORT", false},
        {true, true, "Port", true},   {false, false, "Port", false}, {true, false, "", false},
        {true, false, "Host", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("renamed to \"") + c.Rename + "\"" +
                     (c.Unique ? ", unique" : ", not unique") +
                     (c.CaseSensitive ? ", case-sensitive" : ""));
        TLxItemTree tree;
        tree.SetCaseSensitive(c.CaseSensitive);
        TLxItemProp* port = tree.Items()->Add();
        port->SetName("Port");
        TLxItemProp* other = tree.Items()->Add();
        other->SetName("Other");
        // The option is set after both siblings exist, so only the rename below is checked.
        if (c.Unique) tree.SetPropertyOptions({TILEPropOption::propUnique});
        const QString target = QString::fromUtf8(c.Rename);
        // A clash raises before anything changes: the message names the rejected name, and the
        // item keeps "Other".
        if (c.Raises) {
            try {
                other->SetName(target);
                ADD_FAILURE() << "no error for " << c.Rename;
            } catch (const ELxItemError& e) {
                EXPECT_EQ(e.Message(), "Property name is not unique: " + target);
            }
            EXPECT_EQ(other->Name(), "Other");
        } else {
            EXPECT_NO_THROW(other->SetName(target)) << c.Rename;
            EXPECT_EQ(other->Name(), target);
        }
    }
}

// Uniqueness is checked among siblings only, and an item is not compared with itself.
TEST_F(AttributesTest, UniqueNamesAllowAChildToBearItsParentsNameAndCaseChanges) {
    Tree.SetPropertyOptions({TILEPropOption::propUnique});
    TLxItemProp* port = AddNamed(Top(), "Port");
    // A child may share its parent's name, because the two are not siblings.
    EXPECT_NO_THROW(AddNamed(port->Items(), "Port"));
    EXPECT_NO_THROW(port->SetName("PORT")); // its own name, other case
    // Two empty siblings are accepted because empty names are exempt.
    AddNamed(Top(), "");
    EXPECT_NO_THROW(AddNamed(Top(), ""));
    // The second argument of CheckUniqueName chooses whether a clash raises or just returns false;
    // an empty name always passes.
    EXPECT_TRUE(Top()->CheckUniqueName("", true));
    EXPECT_FALSE(Top()->CheckUniqueName("port", false));
    EXPECT_THROW(Top()->CheckUniqueName("port", true), ELxItemError);
}

// ----------------------------------------------------------- lookup by key

TEST_F(AttributesTest, FindItemByIndexOrName) {
    // On an empty collection, even a forced lookup by index 0 returns null and adds nothing.
    EXPECT_EQ(Top()->FindItem(0, true), nullptr);
    EXPECT_EQ(Top()->FindItem("x", true), nullptr);
    EXPECT_EQ(Top()->Count(), 0);

    AddNames(Top(), {"a", "b"});
    // A TLxItemKey holds either an index or a name, and a name lookup ignores case ("B" finds
    // "b"). A forced index equal to the count appends an unnamed item, so the count goes from 2 to
    // 3. Other bad keys without force give null and change nothing.
    const struct {
        TLxItemKey Key;
        bool Force;
        const char* Name; // expected result's name; nullptr: none
        int CountAfter;
    } cases[] = {
        {1, false, "b", 2},     {"B", false, "b", 2},    {"B", true, "b", 2},
        {2, false, nullptr, 2}, {-1, false, nullptr, 2}, {"x", false, nullptr, 2},
        {2, true, "", 3},
    };
    for (const auto& c : cases) {
        // The pointer difference gives the case's position in the table.
        SCOPED_TRACE(::testing::Message() << "case " << (&c - cases));
        TLxItemProp* item = Top()->FindItem(c.Key, c.Force);
        if (c.Name)
            EXPECT_EQ(item ? item->Name() : QStringLiteral("<none>"), c.Name);
        else
            EXPECT_EQ(item, nullptr);
        EXPECT_EQ(Top()->Count(), c.CountAfter);
    }
}

// Forced lookups raise errors of two types. A missing name raises ELxItemError naming the key, and
// an index outside 0..Count raises EListError with the list index message for that index.
TEST_F(AttributesTest, ForcedLookupsThatCannotSucceedRaiseAndChangeNothing) {
    AddNames(Top(), {"a", "b"});
    Tree.ResetCounts();
    try {
        Top()->FindItem("missing", true);
        ADD_FAILURE();
    } catch (const ELxItemError& e) {
        EXPECT_EQ(e.Message(), "Property not found: missing");
    }
    // With two items, index 2 would append, so 3 is the first index past the appendable place.
    for (int bad : {-1, 3, 100}) {
        SCOPED_TRACE(bad);
        try {
            Top()->FindItem(bad, true);
            ADD_FAILURE() << bad;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(), Format(QString::fromUtf8(RtlConsts::SListIndexError), bad));
        }
    }
    // After each failure the names, notices and whole updates are all unchanged.
    EXPECT_EQ(NamesOf(Top()), (QStringList{"a", "b"}));
    EXPECT_TRUE(Tree.Notices.empty());
    EXPECT_EQ(Tree.WholeUpdates, 0);
}

TEST_F(AttributesTest, InsertPlacesTheNewItem) {
    AddNames(Top(), {"a", "b"});
    AddNamed(Top(), "c");
    // Insert(1) shifts b and c one place right. Exchange then swaps the first and last items.
    Top()->Insert(1)->SetName("x");
    EXPECT_EQ(NamesOf(Top()), (QStringList{"a", "x", "b", "c"}));
    Top()->Exchange(0, 3);
    EXPECT_EQ(NamesOf(Top()), (QStringList{"c", "x", "b", "a"}));
    ExpectListsMatchTree(Tree);
}

// A new item or a moved one goes only where the collection has a place: any
// other position raises the list index error before anything changes, also
// the in-place editor, which stays open.
TEST_F(AttributesTest, InsertAndMovesToABadPositionRaiseAndChangeNothing) {
    AddNames(Top(), {"a", "b", "c"});
    TLxItemProp* sub = AddNamed(Top()->Items(2)->Items(), "s");
    // Each case pairs a call with the position its error message must show.
    struct TCase {
        const char* Name;
        int Position;
        std::function<void()> Run;
    };
    const TCase cases[] = {
        {"insert before the first", -1, [&] { Top()->Insert(-1); }},
        {"insert past the end", 4, [&] { Top()->Insert(4); }},
        {"insert far past the end", 1000, [&] { Top()->Insert(1000); }},
        {"insert among sub-items", 2, [&] { sub->Collection()->Insert(2); }},
        {"move before the first", -1, [&] { Top()->Items(1)->SetIndex(-1); }},
        {"move to the count", 3, [&] { Top()->Items(0)->SetIndex(3); }},
        {"move far past the end", 50, [&] { Top()->Items(2)->SetIndex(50); }},
        {"move a sub-item", 1, [&] { sub->SetIndex(1); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Tree.ResetCounts();
        try {
            c.Run();
            ADD_FAILURE() << "no exception";
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message(),
                      Format(QString::fromUtf8(RtlConsts::SListIndexError), c.Position));
        }
        // These checks run after every rejected call: names, notices, whole updates and changing
        // counts must show that nothing happened.
        EXPECT_EQ(NamesOf(Top()), (QStringList{"a", "b", "c"}));
        EXPECT_EQ(NamesOf(sub->Collection()), (QStringList{"s"}));
        EXPECT_TRUE(Tree.Notices.empty());
        EXPECT_EQ(Tree.WholeUpdates, 0);
        EXPECT_EQ(Tree.Changings, 0);
        ExpectListsMatchTree(Tree);
    }
    // The ends themselves are places: the count for a new item, the last
    // position for a move.
    Top()->Insert(3)->SetName("d");
    Top()->Insert(0)->SetName("z");
    Top()->Items(0)->SetIndex(4);
    EXPECT_EQ(NamesOf(Top()), (QStringList{"a", "b", "c", "d", "z"}));
    ExpectListsMatchTree(Tree);
}

// --------------------------------------------------------------- categories

TEST_F(AttributesTest, DefaultCategoryHandOver) {
    // AddCategory marks the item as a category but does not make it the default.
    // DefaultCategoryItem stays null until one is set.
    TLxItemProp* misc = Top()->AddCategory(LxConsts::SMiscellaneous);
    TLxItemProp* plain = AddNamed(Top(), "plain");
    EXPECT_TRUE(misc->Category());
    EXPECT_FALSE(misc->DefaultCategory());
    EXPECT_EQ(Top()->DefaultCategoryItem(), nullptr);

    Top()->SetDefaultCategoryItem(misc);
    EXPECT_TRUE(misc->DefaultCategory());
    EXPECT_EQ(Top()->DefaultCategoryItem(), misc);

    // An ordinary item set as default becomes a category and takes the role.
    plain->SetDefaultCategory(true);
    EXPECT_TRUE(plain->Category());
    EXPECT_EQ(Top()->DefaultCategoryItem(), plain);
    EXPECT_TRUE(misc->Category());
    EXPECT_FALSE(misc->DefaultCategory());

    // Clearing Category on the default clears its default role too.
    plain->SetCategory(false);
    EXPECT_FALSE(plain->DefaultCategory());
    EXPECT_EQ(Top()->DefaultCategoryItem(), nullptr);

    // Clearing the flag of an item that is not the default leaves the default.
    Top()->SetDefaultCategoryItem(misc);
    // This item is flagged default before it joins Top, then cleared. Because it does not hold
    // Top's default role, misc keeps that role.
    auto loose = std::make_unique<TLxItemProp>();
    loose->SetDefaultCategory(true);
    loose->SetCollection(Top());
    loose->SetDefaultCategory(false);
    EXPECT_EQ(Top()->DefaultCategoryItem(), misc);

    // A default that leaves its collection is no longer the default.
    delete misc;
    EXPECT_EQ(Top()->DefaultCategoryItem(), nullptr);
}

TEST_F(AttributesTest, EnsureDefaultCategoryFindsOrMakesIt) {
    // With an empty default name, EnsureDefaultCategory returns null and adds nothing.
    Top()->SetDefaultCategoryName(QString());
    EXPECT_EQ(Top()->EnsureDefaultCategory(), nullptr);
    EXPECT_EQ(Top()->Count(), 0);

    Top()->SetDefaultCategoryName("General");
    EXPECT_EQ(Top()->Count(), 0); // without ArrangeByCategory nothing is made
    // The first call creates a read-only category named after the default name. The second call
    // returns that same item, so the count stays 1.
    TLxItemProp* general = Top()->EnsureDefaultCategory();
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->Name(), "General");
    EXPECT_TRUE(general->ReadOnly());
    EXPECT_EQ(Top()->EnsureDefaultCategory(), general);
    EXPECT_EQ(Top()->Count(), 1);

    // A plain item of that name is no category and is not taken.
    TLxItemTree tree;
    tree.Items()->Add()->SetName(LxConsts::SMiscellaneous);
    EXPECT_EQ(tree.Items()->DefaultCategoryName(), LxConsts::SMiscellaneous);
    EXPECT_EQ(tree.Items()->IndexOfCategory(LxConsts::SMiscellaneous), -1);
    TLxItemProp* misc = tree.Items()->EnsureDefaultCategory();
    EXPECT_EQ(misc->Index(), 1);

    // Renaming the default under ArrangeByCategory: the old one stays as an
    // ordinary category.
    Tree.SetArrangeByCategory(true);
    Top()->SetDefaultCategoryName("Other");
    EXPECT_EQ(NamesOf(Top()), (QStringList{"General", "Other"}));
    EXPECT_TRUE(general->Category());
    EXPECT_FALSE(general->DefaultCategory());
    EXPECT_EQ(Top()->DefaultCategoryItem(), Top()->Items(1));
}

TEST_F(AttributesTest, RenamedItemsMoveUnderTheirCategory) {
    // The sub-list of Net is sorted, so an item moved into it must land in order.
    Tree.SetArrangeByCategory(true);
    TLxItemProp* cat = Top()->AddCategory("Net");
    cat->Items()->SetSorted(true);
    AddNames(cat->Items(), {"b", "d"});
    TLxItemProp* item = AddNamed(Top(), "x"); // no category given yet
    // With Tree.CategoryFor set to Net, renaming the uncategorised item is expected to move it
    // into Net's list between b and d. Its full name then joins the category and the item with a
    // dot.
    Tree.CategoryFor = cat;
    item->SetName("c");
    EXPECT_EQ(item->Collection(), cat->Items());
    EXPECT_EQ(NamesOf(cat->Items()), (QStringList{"b", "c", "d"}));
    EXPECT_EQ(item->FullName(), "Net.c");
    // Category items themselves are never moved.
    TLxItemProp* other = Top()->AddCategory("Other");
    other->SetName("Other2");
    EXPECT_EQ(other->Collection(), Top());
    ExpectListsMatchTree(Tree);
}

// ------------------------------------------------------ edit styles, states

TEST_F(AttributesTest, PickListSwitchesBetweenSimpleAndPickListOnly) {
    // Adding a pick-list line turns esSimple into esPickList, and clearing the lines turns it back
    // to esSimple. esEllipsis is kept both ways. An item set to esPickList with no lines still
    // reports no pick list, and clearing it gives esSimple.
    const struct {
        TEditStyle Start;
        TEditStyle WithLines;
        TEditStyle Cleared;
    } cases[] = {
        {TEditStyle::esSimple, TEditStyle::esPickList, TEditStyle::esSimple},
        {TEditStyle::esEllipsis, TEditStyle::esEllipsis, TEditStyle::esEllipsis},
        {TEditStyle::esPickList, TEditStyle::esPickList, TEditStyle::esSimple},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "starting as edit style " << static_cast<int>(c.Start));
        TLxItemProp* item = Top()->Add();
        item->SetEditStyle(c.Start);
        EXPECT_FALSE(item->HasPickList());
        item->PickList()->Add("one");
        EXPECT_TRUE(item->HasPickList());
        EXPECT_EQ(item->EditStyle(), c.WithLines);
        item->PickList()->Clear();
        EXPECT_EQ(item->EditStyle(), c.Cleared);
    }
}

// SetPickList takes the lines from a separate list: the item switches to esPickList and reads "x"
// back from its own PickList.
TEST_F(AttributesTest, SettingAPickListCopiesItsLines) {
    TLxItemProp* item = Top()->Add();
    TStringList lines;
    lines.Add("x");
    EXPECT_FALSE(item->HasPickList());
    item->SetPickList(&lines);
    EXPECT_EQ(item->EditStyle(), TEditStyle::esPickList);
    EXPECT_EQ(item->PickList()->Get(0), "x");
}

// Disabling makes the item read as read-only without setting its flag. SetReadOnly(true) then
// changes nothing that can be read and reports nothing, and re-enabling reads false again.
TEST_F(AttributesTest, ADisabledItemReadsReadOnlyWithoutTouchingItsFlag) {
    TLxItemProp* item = Top()->Add();
    item->SetEnabled(false);
    EXPECT_TRUE(item->ReadOnly());
    Tree.ResetCounts();
    item->SetReadOnly(true); // already reads read-only: nothing happens
    EXPECT_EQ(Tree.ReportsFor(item), 0);
    item->SetEnabled(true);
    EXPECT_FALSE(item->ReadOnly());
    // Enabled does not pass to sub-items.
    TLxItemProp* child = item->Items()->Add();
    item->SetEnabled(false);
    // Disabling the parent leaves the child's ReadOnly false, so Enabled is per item.
    EXPECT_FALSE(child->ReadOnly());
}

TEST_F(AttributesTest, HiddenReadOnlyItemsLoseTheirRowsUnlessCategories) {
    AddLines(Tree, {"A.B=1", "C=2"});
    TLxItemProp* a = Top()->Items(0);
    TLxItemProp* c = Top()->Items(1);
    a->Expand();
    // Empty display options hide read-only items. Expanding A first makes its child B a visible
    // row, for three rows in all.
    Tree.SetDisplayOptions({});
    EXPECT_EQ(Tree.VisibleItemCount(), 3);
    Tree.ResetCounts();

    // Hiding A takes its expanded child B with it, leaving only C, and produces one show-state
    // notice.
    a->SetReadOnly(true);
    EXPECT_EQ(Tree.ShowStates.size(), 1u);
    EXPECT_EQ(Tree.VisibleItemCount(), 1); // A and its child B are gone
    ExpectListsMatchTree(Tree);

    // A category is shown although read-only.
    a->SetCategory(true);
    // Categories stay shown even when read-only, so A and B return.
    EXPECT_EQ(Tree.VisibleItemCount(), 3);
    ExpectListsMatchTree(Tree);

    // A disabled item reads read-only and loses its row too.
    c->SetEnabled(false);
    EXPECT_FALSE(c->IsRowVisible());
    EXPECT_EQ(Tree.VisibleItemCount(), 2);
    ExpectListsMatchTree(Tree);

    // With read-only items shown, nothing of this changes rows.
    Tree.SetDisplayOptions({TILEDisplayOption::doShowReadOnly});
    Tree.ResetCounts();
    // With doShowReadOnly set, making C read-only produces no show-state notice and its row stays.
    c->SetReadOnly(true);
    EXPECT_TRUE(Tree.ShowStates.empty());
    EXPECT_TRUE(c->IsRowVisible());
}

// Each setter is called twice with the same value. Only the first call of each of the five pairs
// reports, and SetTag and SetVisible(true) add no report here.
TEST_F(AttributesTest, SettersReportOnlyRealChanges) {
    TLxItemProp* item = Top()->Add();
    Tree.ResetCounts();
    item->SetHint("h");
    item->SetHint("h");
    item->SetEditMask("9");
    item->SetEditMask("9");
    item->SetExpressionMask(true);
    item->SetExpressionMask(true);
    item->SetEditStyle(TEditStyle::esEllipsis);
    item->SetEditStyle(TEditStyle::esEllipsis);
    item->SetData(item);
    item->SetData(item);
    EXPECT_EQ(Tree.ReportsFor(item), 5);
    item->SetTag(7);
    item->SetVisible(true);
    EXPECT_EQ(Tree.ReportsFor(item), 5);
}

// ------------------------------------------------------------------ copying

TEST_F(AttributesTest, AssignCopiesTheWholeSubtreeWithFontsAndValues) {
    // Src gets two children, and "a" gets its own child "deep", so the copy must reach two levels
    // down.
    AddLines(Tree, {"Src.a=1", "Src.a.deep=x", "Src.b=2"});
    TLxItemProp* src = Top()->Items(0);
    src->SetHint("hint");
    src->SetEditMask("000");
    src->PickList()->Add("p");
    src->SetTag(42);
    src->Values()->SetText("v1\r\nv2");
    src->Font()->SetStyle({TFontStyle::fsBold});
    src->ValueFont()->SetSize(13);
    src->Items()->Items(0)->Expand();
    src->SetEnabled(false);
    // A handler is set so the copy can be checked for not taking it during Assign.
    src->SetOnValidate([](TObject*, TLxItemProp*, int) {});

    // The copy is appended after Src, so its subtree saves after Src's four lines.
    TLxItemProp* copy = Top()->Add();
    copy->Assign(src);
    EXPECT_EQ(copy->Name(), "Src");
    EXPECT_EQ(copy->Hint(), "hint");
    EXPECT_EQ(copy->EditMask(), "000");
    EXPECT_EQ(copy->EditStyle(), TEditStyle::esPickList);
    EXPECT_EQ(copy->Tag(), 42);
    EXPECT_EQ(copy->Values()->Lines(), (QStringList{"v1", "v2"}));
    EXPECT_TRUE(copy->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_FALSE(copy->ParentFont());
    EXPECT_EQ(copy->ValueFont()->Size(), 13);
    // A disabled source gives a read-only copy; Enabled and events stay.
    EXPECT_TRUE(copy->Enabled());
    EXPECT_TRUE(copy->ReadOnly());
    EXPECT_FALSE(static_cast<bool>(copy->OnValidate()));
    // The subtree, with its own fonts following the copy.
    QStringList lines = SavedLines(Tree);
    // mid(4) skips Src's own four lines. The rest must repeat the same names and values under the
    // copy, with the two value lines joined by CRLF.
    EXPECT_EQ(lines.mid(4), (QStringList{"Src=v1\r\nv2", "Src.a=1", "Src.a.deep=x", "Src.b=2"}));
    TLxItemProp* copiedA = copy->Items()->Items(0);
    EXPECT_TRUE(copiedA->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_TRUE(copiedA->Expanded());
    // The copy's three descendants are a, deep and b.
    EXPECT_EQ(copy->DescendantCount(), 3);
    ExpectListsMatchTree(Tree);

    // Events are copied only by AssignEvents.
    copy->AssignEvents(src);
    EXPECT_TRUE(static_cast<bool>(copy->OnValidate()));
    TFont font;
    // Assigning from an object that is not an item raises EConvertError.
    EXPECT_THROW(copy->Assign(&font), EConvertError);
}

TEST_F(AttributesTest, AssignUpdatesTheRowsOfTheCopy) {
    // Read-only items hidden: copying a read-only item takes the copy's row.
    Tree.SetDisplayOptions({});
    AddLines(Tree, {"src=1", "dst=2"});
    TLxItemProp* src = Top()->Items(0);
    TLxItemProp* dst = Top()->Items(1);
    // Src is hidden as read-only, leaving one visible row.
    src->SetReadOnly(true);
    EXPECT_EQ(Tree.VisibleItemCount(), 1);
    Tree.ResetCounts();
    // The copy takes the read-only state, so dst loses its row as well, and exactly one show-state
    // notice names dst.
    dst->Assign(src);
    EXPECT_FALSE(dst->CanShow());
    EXPECT_EQ(Tree.ShowStates, std::vector<TLxItemProp*>{dst});
    ExpectListsMatchTree(Tree);
    // A read-only category shows again.
    src->SetCategory(true);
    Tree.ResetCounts();
    // Src is now a read-only category, so assigning it shows dst again and both rows are visible.
    dst->Assign(src);
    EXPECT_EQ(Tree.ShowStates, std::vector<TLxItemProp*>{dst});
    EXPECT_EQ(Tree.VisibleItemCount(), 2);
    ExpectListsMatchTree(Tree);
}

TEST_F(AttributesTest, CollectionAssignCopiesCategoriesAndTheFlagWithoutSorting) {
    TLxItemTree other;
    AddLines(other, {"b=1", "a=2"});
    other.Items()->Categories()->Add("b=Net");
    TLxItemProps* source = other.Items();
    // A stand-alone collection with no owner, filled only through Assign.
    TLxItemProps copy(nullptr);
    // Assign copies the items in source order, the category strings and the Sorted flag. With the
    // flag off, the unsorted order b,a is kept.
    copy.Assign(source);
    EXPECT_EQ(NamesOf(&copy), (QStringList{"b", "a"}));
    EXPECT_EQ(copy.Categories()->Get(0), "b=Net");
    EXPECT_FALSE(copy.Sorted());

    // The flag is copied as it stands; the copy keeps the source's order.
    source->SetSorted(true);
    // The source sorted itself to a,b when its flag was set, and the copy repeats that order with
    // both flags on.
    copy.Assign(source);
    EXPECT_TRUE(copy.Sorted());
    EXPECT_TRUE(copy.Categories()->Sorted());
    EXPECT_EQ(NamesOf(&copy), (QStringList{"a", "b"}));
}

// ------------------------------------------------------------ value columns

TEST_F(AttributesTest, ReadingAValueCellFitsTheListWithoutReporting) {
    // Reading one cell fits the value list to ValueColumnCount: extra strings are dropped and
    // missing ones are filled with empty strings. For example, 3 columns with {"a"}, reading
    // column 2 gives a,"","". A read at or past the column count raises EListError and leaves the
    // list as it was. Neither kind of read reports a change.
    const struct {
        int Columns;
        QStringList Before;
        int Read;
        QStringList After;
    } cases[] = {
        {1, {"a", "b", "c"}, 0, {"a"}},
        {1, {}, 0, {""}},
        {3, {"a"}, 2, {"a", "", ""}},
        {3, {"a", "b", "c", "d"}, 0, {"a", "b", "c"}},
        {2, {"a", "b", "c"}, 5, {"a", "b", "c"}}, // beyond the columns: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Columns << " columns, reading column " << c.Read);
        TRecordingTree tree;
        tree.SetValueColumnCount(c.Columns);
        TLxItemProp* item = tree.Items()->Add();
        TStringList lines;
        lines.AddStrings(c.Before);
        item->SetValues(&lines);
        tree.ResetCounts();
        if (c.Read < c.Columns)
            EXPECT_EQ(item->Values()->Get(c.Read), c.After.value(c.Read));
        else
            EXPECT_THROW(item->Values()->Get(c.Read), EListError);
        EXPECT_EQ(item->Values()->Lines(), c.After) << c.Columns << " columns";
        EXPECT_EQ(tree.ReportsFor(item), 0);
    }
}

TEST_F(AttributesTest, PuttingTheSameValueStringReportsNothing) {
    Tree.SetValueColumnCount(2);
    TLxItemProp* item = Top()->Add();
    item->Values()->SetText("a\r\nb");
    Tree.ResetCounts();
    // Putting the string already in the cell reports nothing. A different string, even one
    // differing only in case, reports once.
    item->Values()->Put(1, "b");
    EXPECT_EQ(Tree.ReportsFor(item), 0);
    item->Values()->Put(1, "B");
    EXPECT_EQ(Tree.ReportsFor(item), 1);
    EXPECT_EQ(item->Values()->Lines(), (QStringList{"a", "B"}));
}

// Setting the whole text and reading Value() never goes through a single cell, so the list is not
// fitted. All three strings stay, both in Value and in the tree's saved "k=" line.
TEST_F(AttributesTest, WholeTextReadsDoNotFitTheList) {
    // One value column, three strings: the line keeps all of them.
    TLxItemProp* item = Top()->Add();
    item->SetName("k");
    item->Values()->SetText("1\r\n2\r\n3");
    EXPECT_EQ(item->Value(), "1\r\n2\r\n3");
    EXPECT_EQ(Tree.Strings()->Get(0), "k=1\r\n2\r\n3");
    EXPECT_EQ(item->Values()->Count(), 3);
}

// --------------------------------------------------------------- validation

TEST_F(AttributesTest, ValidateUsesTheItemsHandlerBeforeTheEditors) {
    TLxItemProp* item = Top()->Add();
    // The tree's handler gets the tree as sender. After SetCurrent with column 0 it receives
    // column 1, and after column 2 it receives 2.
    Tree.SetCurrent(item, 0);
    std::vector<std::tuple<TObject*, TLxItemProp*, int, char>> calls;
    Tree.OnValidate = [&](TObject* s, TLxItemProp* i, int col) {
        calls.emplace_back(s, i, col, 'e');
    };
    item->Validate();
    // Once the item has its own handler, the tree's handler is skipped, so exactly two calls are
    // recorded.
    item->SetOnValidate(
        [&](TObject* s, TLxItemProp* i, int col) { calls.emplace_back(s, i, col, 'i'); });
    Tree.SetCurrent(item, 2);
    item->Validate();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], std::make_tuple(static_cast<TObject*>(&Tree), item, 1, 'e'));
    EXPECT_EQ(calls[1], std::make_tuple(static_cast<TObject*>(&Tree), item, 2, 'i'));

    // An exception thrown by the item's handler passes out of Validate to the caller.
    item->SetOnValidate([](TObject*, TLxItemProp*, int) { throw Exception("refused"); });
    EXPECT_THROW(item->Validate(), Exception);
}

} // namespace
