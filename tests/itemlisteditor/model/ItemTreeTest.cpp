// The item tree: paths, lookup, reports, expansion, row counts, fonts and
// the life cycle of items.

#include "ModelTestSupport.h"

#include "itemlisteditor/model/LxConsts.h"

namespace {

struct TreeTest : ::testing::Test {
    // Each test works on its own recording tree; Top is the tree's top-level collection.
    TRecordingTree Tree;
    TLxItemProps* Top() { return Tree.Items(); }
};

// ------------------------------------------------------------------ paths

struct PathCase {
    const char* Delimiter;
    QStringList Lines;
    // Full name and level of every item in pre-order.
    QStringList FullNames;
    // Level 0 is a top-level item and each step down adds one.
    std::vector<int> Levels;
};

TEST_F(TreeTest, PathsSplitAndJoinAtTheWholeDelimiter) {
    // The delimiter splits only at its whole text: with "::", "A:x" stays a single name, and
    // "A:::B" splits at the first "::" into A and ":B", which joins back to "A:::B". An empty part
    // still becomes an item: "A..b" yields a child named "", and ".x" a top-level item with an
    // empty name.
    const PathCase cases[] = {
        {".", {"Item.Name=Value"}, {"Item", "Item.Name"}, {0, 1}},
        {"", {"Item.Name=Value"}, {"Item.Name"}, {0}},
        {"::", {"A::B::C=1", "A:x=2"}, {"A", "A::B", "A::B::C", "A:x"}, {0, 1, 2, 0}},
        {"::", {"A:::B=1"}, {"A", "A:::B"}, {0, 1}},
        {".", {"A..b=1"}, {"A", "A.", "A..b"}, {0, 1, 2}},
        {".", {".x=1"}, {"", ".x"}, {0, 1}},
        {".", {"x.=1"}, {"x", "x."}, {0, 1}},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "delimiter \"" << c.Delimiter << "\", " << c.Lines.join(" ").toStdString());
        TLxItemTree tree;
        tree.SetPathDelimiter(QString::fromUtf8(c.Delimiter));
        AddLines(tree, c.Lines);
        QStringList names;
        std::vector<int> levels;
        for (int i = 0; i < tree.AllItemCount(); ++i) {
            names << tree.AllItems(i)->FullName();
            levels.push_back(tree.AllItems(i)->Level());
        }
        EXPECT_EQ(names, c.FullNames) << "delimiter '" << c.Delimiter << "'";
        EXPECT_EQ(levels, c.Levels) << "delimiter '" << c.Delimiter << "'";
        ExpectListsMatchTree(tree);
    }
}

TEST_F(TreeTest, EmptyDelimiterRunsNamesTogether) {
    TLxItemProp* item = Top()->Add();
    item->SetName("Item");
    item->Items()->Add()->SetName("Name");
    // Changing the delimiter alters the full names of items that already exist, so "Item.Name" is
    // no longer found, while the plain top-level name "Item" still is.
    Tree.SetPathDelimiter(QString());
    EXPECT_EQ(item->Items()->Items(0)->FullName(), "ItemName");
    EXPECT_EQ(Top()->FindByPath("Item.Name"), nullptr);
    EXPECT_EQ(Top()->FindByPath("Item"), item);
}

// An item class that names itself on its own: a section in brackets.
class TSectionItem : public TLxItemProp {
public:
    using TLxItemProp::TLxItemProp;
    // Ignores the parent's path, so the section's full name is "[S]" and not "Top.[S]".
    QString GetFullName() const override { return "[" + Name() + "]"; }
};

// An item class of its own that leaves the naming alone.
class TQuietItem : public TLxItemProp {
public:
    using TLxItemProp::TLxItemProp;
};

// The items below an item that names itself on its own follow its full
// name, at every level, in FullName and in the saved lines alike.
TEST_F(TreeTest, FullNamesFollowAnAncestorThatNamesItselfOnItsOwn) {
    TLxItemProp* top = Top()->Add();
    top->SetName("Top");
    // The section is built directly into Top's collection, so the override applies at the second
    // level.
    auto* section = new TSectionItem(top->Items());
    section->SetName("S");
    TLxItemProp* key = section->Items()->Add();
    key->SetName("key");
    // TQuietItem keeps the inherited naming, so the chain below it continues from the section's
    // full name.
    auto* quiet = new TQuietItem(key->Items());
    quiet->SetName("q");
    TLxItemProp* deep = quiet->Items()->Add();
    deep->SetName("deep");
    TLxItemProp* other = Top()->Add();
    other->SetName("other");
    other->Items()->Add()->SetName("x");

    EXPECT_EQ(top->FullName(), "Top");
    EXPECT_EQ(section->FullName(), "[S]");
    EXPECT_EQ(key->FullName(), "[S].key");
    EXPECT_EQ(quiet->FullName(), "[S].key.q");
    EXPECT_EQ(deep->FullName(), "[S].key.q.deep");
    EXPECT_EQ(SavedLines(Tree), (QStringList{"Top=", "[S]=", "[S].key=", "[S].key.q=",
                                             "[S].key.q.deep=", "other=", "other.x="}));
    Tree.SetPathDelimiter("::");
    EXPECT_EQ(deep->FullName(), "[S]::key::q::deep");
    EXPECT_EQ(Tree.Strings()->Get(4), "[S]::key::q::deep=");
}

TEST_F(TreeTest, AddByPathReusesParentsAndAlwaysNewAffectsOnlyTheLastStep) {
    // AlwaysNew creates a new item only at the last step of the path; parents are reused either
    // way. With AlwaysNew, A.B added twice gives two B under one A, and "A" after "A.x" gives a
    // second top-level A. When reusing, "A" sets 5 on the existing parent, and "K" added with ""
    // empties K's value.
    struct Case {
        bool AlwaysNew;
        std::vector<std::pair<const char*, const char*>> Adds;
        QStringList Lines;
    } cases[] = {
        {true, {{"A.B", "1"}, {"A.B", "1"}}, {"A=", "A.B=1", "A.B=1"}},
        {false, {{"A.B", "1"}, {"A.B", "1"}}, {"A=", "A.B=1"}},
        {false, {{"A.x", "1"}, {"A", "5"}}, {"A=5", "A.x=1"}},
        {true, {{"A.x", "1"}, {"A", "5"}}, {"A=", "A.x=1", "A=5"}},
        {true, {{"A", "5"}, {"A.x", "1"}}, {"A=5", "A.x=1"}},
        {false, {{"K", "1"}, {"K", ""}}, {"K="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "case " << (&c - cases) << (c.AlwaysNew ? ", always new" : ", reusing"));
        TLxItemTree tree;
        TLxItemProp* last = nullptr;
        for (auto [path, value] : c.Adds)
            last = tree.Items()->AddByPath(path, value, c.AlwaysNew);
        EXPECT_EQ(SavedLines(tree), c.Lines) << "AlwaysNew " << c.AlwaysNew;
        EXPECT_EQ(tree.Items()->FindByPath(c.Adds.back().first) != nullptr, true);
        // AddByPath returns the item at the last step, so its value is the value given last.
        EXPECT_EQ(last->Value(), c.Adds.back().second);
    }
}

TEST_F(TreeTest, ParentKeepsTheNameItWasFirstSeenWith) {
    // Names compare without case by default, so "ITEM.b" joins the parent first created as "Item",
    // and the parent keeps that spelling.
    AddLines(Tree, {"Item.a=1", "ITEM.b=2"});
    ASSERT_EQ(Top()->Count(), 1);
    EXPECT_EQ(Top()->Items(0)->Name(), "Item");
    EXPECT_EQ(NamesOf(Top()->Items(0)->Items()), (QStringList{"a", "b"}));

    Tree.SetCaseSensitive(true);
    AddLines(Tree, {"ITEM.c=3"});
    // With case sensitivity on, "ITEM" no longer matches "Item" and becomes a top-level item of
    // its own.
    EXPECT_EQ(NamesOf(Top()), (QStringList{"Item", "ITEM"}));
}

TEST_F(TreeTest, FindByPathFollowsEveryStep) {
    AddLines(Tree, {"A.B.C=1", "A.D=2"});
    // The lookup ignores case, so "a.b.c" finds A.B.C; a path missing any step, or going below a
    // leaf, returns null.
    EXPECT_EQ(Top()->FindByPath("a.b.c")->Value(), "1");
    EXPECT_EQ(Top()->FindByPath("A.D")->Value(), "2");
    EXPECT_EQ(Top()->FindByPath("A.B.X"), nullptr);
    EXPECT_EQ(Top()->FindByPath("A.D.E"), nullptr);
    EXPECT_EQ(Top()->FindByPath("X"), nullptr);
}

TEST_F(TreeTest, AddByPathReportsTheCollectionChangeAlsoWhenNamingFails) {
    Tree.SetPropertyOptions({TILEPropOption::propUnique});
    Top()->AddByPath("A", "1", false);
    Tree.ResetCounts();
    // AlwaysNew adds a second item, and naming it "A" clashes under propUnique, so ELxItemError is
    // thrown after the item was added.
    EXPECT_THROW(Top()->AddByPath("A", "2", true), ELxItemError);
    // The new item stays, unnamed, and the change was still reported.
    EXPECT_EQ(NamesOf(Top()), (QStringList{"A", ""}));
    EXPECT_GE(Tree.WholeUpdates, 1);
    EXPECT_EQ(Top()->Items(0)->Value(), "1");
}

// --------------------------------------------------------- without editor

TEST(ItemWithoutEditor, UsesDotCaseInsensitiveNamesAndShowsReadOnly) {
    // A collection with no owner has no editor: names use "." and compare without case, the
    // indexes kept by the owner are -1, and a read-only item can still be shown.
    TLxItemProps top(nullptr);
    TLxItemProp* item = top.Add();
    item->SetName("Item");
    TLxItemProp* child = item->Items()->Add();
    child->SetName("Name");
    EXPECT_EQ(child->Editor(), nullptr);
    EXPECT_EQ(child->FullName(), "Item.Name");
    EXPECT_EQ(top.IndexOfName("ITEM"), 0);
    EXPECT_EQ(top.CompareNames("abc", "ABC"), 0);
    EXPECT_EQ(child->AbsoluteIndex(), -1);
    EXPECT_EQ(child->RowIndex(), -1);
    child->SetReadOnly(true);
    EXPECT_TRUE(child->CanShow());
    EXPECT_EQ(top.AddByPath("Item.Other", "v", false)->FullName(), "Item.Other");
}

TEST(ItemWithoutEditor, LivesOutsideAnyCollectionUntilPutIntoOne) {
    TLxItemTree tree;
    // Created without a collection, the item only joins the tree's counts once SetCollection puts
    // it into one.
    auto item = std::make_unique<TLxItemProp>();
    EXPECT_EQ(item->Collection(), nullptr);
    EXPECT_TRUE(item->Visible());
    item->SetName("Loose");
    item->SetCollection(tree.Items());
    EXPECT_EQ(tree.Items()->Items(0), item.get());
    EXPECT_EQ(tree.AllItemCount(), 1);
    // Destroying the item removes it from its collection and from the tree's flat list.
    item.reset();
    EXPECT_EQ(tree.Items()->Count(), 0);
    EXPECT_EQ(tree.AllItemCount(), 0);
}

// ----------------------------------------------------------- names, values

TEST_F(TreeTest, RenameToTheSameNameDoesNothingButACaseChangeApplies) {
    TLxItemProp* item = Top()->Add();
    item->SetName("Name");
    Tree.ResetCounts();
    // Setting the same name again reports nothing and does not disturb the editor.
    item->SetName("Name");
    EXPECT_EQ(Tree.ReportsFor(item), 0);
    EXPECT_EQ(Tree.Changings, 0);
    // A change only in case counts as a real change: the new spelling is kept and reported once.
    item->SetName("NAME");
    EXPECT_EQ(item->Name(), "NAME");
    EXPECT_EQ(Tree.ReportsFor(item), 1);
    EXPECT_EQ(Tree.RepaintsAll, 1);
}

TEST_F(TreeTest, ValueReadsTheCurrentColumnOrTheWholeTrimmedText) {
    TLxItemProp* item = Top()->Add();
    // Without a current column, the value is the whole text with trailing blanks removed.
    item->SetValue("one  \t");
    EXPECT_EQ(item->Value(), "one");
    item->Values()->SetText("a\r\nb \r\n");
    EXPECT_EQ(item->Value(), "a\r\nb");

    // With two value columns and the item current at column 2, Value reads and writes only the
    // second values line, and does not trim it.
    Tree.SetValueColumnCount(2);
    Tree.SetCurrent(item, 0);
    EXPECT_EQ(item->Value(), "a\r\nb"); // name column: the whole text
    Tree.SetCurrent(item, 2);
    EXPECT_EQ(item->Value(), "b ");
    item->SetValue("B");
    EXPECT_EQ(item->Values()->Lines(), (QStringList{"a", "B"}));
    // With no current item, an empty value clears every values line.
    Tree.SetCurrent(nullptr, 2);
    item->SetValue("");
    EXPECT_EQ(item->Values()->Count(), 0);
}

TEST_F(TreeTest, SettingTheSameValueReportsNothing) {
    TLxItemProp* item = Top()->Add();
    item->SetValue("x");
    Tree.ResetCounts();
    item->SetValue("x");
    EXPECT_EQ(Tree.ReportsFor(item), 0);
    item->SetValue("y");
    EXPECT_EQ(Tree.ReportsFor(item), 1);
}

TEST_F(TreeTest, ValueEmptinessAndDisplayName) {
    TLxItemProp* item = Top()->Add();
    item->SetName("N");
    EXPECT_TRUE(item->IsValueEmpty());
    // A value of only blanks still counts as empty.
    item->SetValue("   ");
    EXPECT_TRUE(item->IsValueEmpty());
    EXPECT_EQ(item->DisplayName(), "N=");
    item->SetValue(" v \r\n");
    EXPECT_FALSE(item->IsValueEmpty());
    // DisplayName trims only the end of the value: the leading blank of " v" stays.
    EXPECT_EQ(item->DisplayName(), "N= v");
}

// ------------------------------------------------------ reports, lifecycle

TEST_F(TreeTest, EveryAncestorCountsArrivalsAndDepartures) {
    AddLines(Tree, {"A.B.C=1", "A.B.D=2", "A.E=3", "F=4"});
    TLxItemProp* a = Top()->Items(0);
    TLxItemProp* b = a->Items()->Items(0);
    // A has B, C, D and E below it, 4 in all; B has C and D.
    EXPECT_EQ(a->DescendantCount(), 4);
    EXPECT_EQ(b->DescendantCount(), 2);
    // Deleting B takes C and D with it, so only E remains below A.
    delete b;
    EXPECT_EQ(a->DescendantCount(), 1);
    ExpectListsMatchTree(Tree);
}

TEST_F(TreeTest, DestroyingAnItemNotifiesItsSubtreeLastToFirstThenItself) {
    AddLines(Tree, {"A.B=1", "A.C=2"});
    TLxItemProp* a = Top()->Items(0);
    TLxItemProp* b = a->Items()->Items(0);
    TLxItemProp* c = a->Items()->Items(1);
    Tree.ResetCounts();
    // The subtree is reported last to first (c, then b), then a itself, and every notice is
    // cnExtracting.
    delete a;
    ASSERT_EQ(Tree.Notices.size(), 3u);
    EXPECT_EQ(Tree.Notices[0].Item, c);
    EXPECT_EQ(Tree.Notices[1].Item, b);
    EXPECT_EQ(Tree.Notices[2].Item, a);
    for (auto& n : Tree.Notices)
        EXPECT_EQ(n.Action, TCollectionNotification::cnExtracting);
    // The rows went first, while the item was whole.
    ASSERT_FALSE(Tree.ShowStates.empty());
    EXPECT_EQ(Tree.ShowStates.front(), a);
    EXPECT_EQ(Tree.AllItemCount(), 0);
}

TEST_F(TreeTest, DeletingByIndexSendsDeletingThenExtracting) {
    Top()->Add();
    Tree.ResetCounts();
    // Deleting through the collection index sends cnDeleting before the cnExtracting that also
    // comes when the item itself is destroyed.
    Top()->Delete(0);
    ASSERT_EQ(Tree.Notices.size(), 2u);
    EXPECT_EQ(Tree.Notices[0].Action, TCollectionNotification::cnDeleting);
    EXPECT_EQ(Tree.Notices[1].Action, TCollectionNotification::cnExtracting);
}

TEST_F(TreeTest, AnItemArrivesWithoutRowThenBecomesVisible) {
    // Overrides ItemNotify to capture the item's state at the cnAdded notice, before the item is
    // made visible and given its values.
    struct Probe : TRecordingTree {
        bool VisibleAtArrival = true;
        bool ValuesAtArrival = true;
        void ItemNotify(TLxItemProp* Item, TCollectionNotification Action) override {
            if (Action == TCollectionNotification::cnAdded) {
                VisibleAtArrival = Item->Visible();
                ValuesAtArrival = Item->Values() != nullptr;
            }
            TRecordingTree::ItemNotify(Item, Action);
        }
    } probe;
    TLxItemProp* item = probe.Items()->Add();
    EXPECT_FALSE(probe.VisibleAtArrival);
    EXPECT_FALSE(probe.ValuesAtArrival);
    EXPECT_TRUE(item->Visible());
    // The item becomes visible after arriving, which produces exactly one show-state report.
    ASSERT_EQ(probe.ShowStates.size(), 1u);
    EXPECT_EQ(probe.ShowStates[0], item);
}

TEST_F(TreeTest, ChangeReportsAreHeldInsideAnUpdateBracket) {
    TLxItemProp* item = Top()->Add();
    Tree.ResetCounts();
    Top()->BeginUpdate();
    item->SetHint("h");
    item->SetName("n");
    Top()->Add();
    // Inside the bracket, item and whole updates are held back; only the notice for the added item
    // arrives.
    EXPECT_TRUE(Tree.ItemUpdates.empty());
    EXPECT_EQ(Tree.WholeUpdates, 0);
    EXPECT_EQ(Tree.Notices.size(), 1u); // notifications are never held
    Top()->EndUpdate();
    // EndUpdate releases the held changes as a single whole update.
    EXPECT_EQ(Tree.WholeUpdates, 1);
}

TEST_F(TreeTest, SubItemReportsReachTheOwnerNamingTheItem) {
    TLxItemProp* child = Top()->AddByPath("A.B", "", false);
    Tree.ResetCounts();
    child->SetHint("hint");
    ASSERT_EQ(Tree.ItemUpdates.size(), 1u);
    // The report reaches the owner with the changed child itself, not its top-level ancestor.
    EXPECT_EQ(Tree.ItemUpdates[0], child);
    EXPECT_EQ(Tree.Changings, 0); // a hint does not disturb the editor
    child->SetName("C");
    // A rename, unlike a hint, disturbs the editor once.
    EXPECT_EQ(Tree.Changings, 1);
}

TEST_F(TreeTest, MovingAnItemWithItsSubtreeKeepsCountsRight) {
    AddLines(Tree, {"A.x.y=1", "A.x.z=2", "B=3"});
    TLxItemProp* a = Top()->Items(0);
    TLxItemProp* x = a->Items()->Items(0);
    TLxItemProp* b = Top()->Items(1);
    x->SetCollection(b->Items());
    // x moves with y and z, so A drops from 3 descendants to 0 and B gains 3.
    EXPECT_EQ(a->DescendantCount(), 0);
    EXPECT_EQ(b->DescendantCount(), 3);
    EXPECT_EQ(SavedLines(Tree), (QStringList{"A=", "B=3", "B.x=", "B.x.y=1", "B.x.z=2"}));
    ExpectListsMatchTree(Tree);
}

TEST_F(TreeTest, AnItemCannotMoveIntoItsOwnSubtree) {
    AddLines(Tree, {"A.x.y=1", "B=2"});
    TLxItemProp* a = Top()->Items(0);
    TLxItemProp* x = a->Items()->Items(0);
    TLxItemProp* y = x->Items()->Items(0);
    // The first target is a's own child collection; every target inside a's subtree throws
    // EInvalidOperation, and the tree stays unchanged.
    for (TLxItemProps* target : {a->Items(), x->Items(), y->Items()})
        EXPECT_THROW(a->SetCollection(target), EInvalidOperation);
    EXPECT_EQ(SavedLines(Tree), (QStringList{"A=", "A.x=", "A.x.y=1", "B=2"}));
    ExpectListsMatchTree(Tree);
}

// ------------------------------------------------------ expansion and rows

TEST_F(TreeTest, ExpandingAChildlessItemTakesEffectWhenAChildArrives) {
    TLxItemProp* item = Top()->Add();
    Tree.ResetCounts();
    // Expanding a childless item sends no show-state report and Expanded stays false, yet the
    // request is kept and applies once the first child arrives.
    item->Expand();
    EXPECT_FALSE(item->Expanded());
    EXPECT_TRUE(Tree.ShowStates.empty());
    item->Collapse(); // nothing to collapse: the flag stays
    TLxItemProp* child = item->Items()->Add();
    EXPECT_TRUE(item->Expanded());
    EXPECT_TRUE(child->IsRowVisible());
    item->SetExpanded(false);
    EXPECT_FALSE(child->IsRowVisible());
    ExpectListsMatchTree(Tree);
}

TEST_F(TreeTest, ExpandAllAndCollapseAllReachEveryLevel) {
    AddLines(Tree, {"A.B.C=1", "A.D=2", "E.F=3"});
    for (int i = 0; i < Top()->Count(); ++i)
        Top()->Items(i)->ExpandAll();
    // Six rows: A, B, C, D, E and F.
    EXPECT_EQ(Tree.VisibleItemCount(), 6);
    ExpectListsMatchTree(Tree);
    // CollapseAll also collapses B, so only A, E and F stay visible.
    Top()->Items(0)->CollapseAll();
    EXPECT_EQ(Tree.VisibleItemCount(), 3);
    EXPECT_FALSE(Top()->FindByPath("A.B")->Expanded());
    ExpectListsMatchTree(Tree);
}

TEST_F(TreeTest, SubRowCountFollowsExpansionAndVisibility) {
    AddLines(Tree, {"A.B.C=1", "A.B.D=2", "A.E=3"});
    TLxItemProp* a = Top()->Items(0);
    TLxItemProp* b = a->Items()->Items(0);
    // a is collapsed, so it has no rows below it.
    EXPECT_EQ(a->SubRowCount(), 0);
    a->Expand();
    EXPECT_EQ(a->SubRowCount(), 2);
    b->Expand();
    // Expanding b adds its rows C and D to a's count: B, C, D and E.
    EXPECT_EQ(a->SubRowCount(), 4);
    EXPECT_EQ(b->SubRowCount(), 2);
    b->Items()->Items(0)->SetVisible(false);
    EXPECT_EQ(a->SubRowCount(), 3);
    a->Items()->AddByPath("G", "", false);
    EXPECT_EQ(a->SubRowCount(), 4);
    b->SetVisible(false);
    // Hiding B also removes its rows C and D, leaving E and G below a; b itself then counts no
    // rows.
    EXPECT_EQ(a->SubRowCount(), 2);
    EXPECT_EQ(b->SubRowCount(), 0);
    ExpectListsMatchTree(Tree);
}

TEST_F(TreeTest, ShowStateChangesReachTheOwnerWithTheTopLevelItem) {
    AddLines(Tree, {"A.B.C=1"});
    TLxItemProp* c = Top()->FindByPath("A.B.C");
    Tree.ResetCounts();
    c->SetVisible(false);
    ASSERT_EQ(Tree.ShowStates.size(), 1u);
    // Hiding C at the third level is reported with its top-level item A.
    EXPECT_EQ(Tree.ShowStates[0], Top()->Items(0));
    EXPECT_EQ(Tree.ItemUpdates.size(), 0u); // visibility is no change report
}

TEST(ItemRows, LongChainsCountRowsLevelsAndLists) {
    TLxItemTree tree;
    TLxItemProps* level = tree.Items();
    TLxItemProp* top = nullptr;
    const int depth = 500;
    for (int i = 0; i < depth; ++i) {
        TLxItemProp* item = level->Add();
        // Each new item is expanded while still childless; it takes effect when the next item is
        // added below it, so all 500 rows become visible.
        item->Expand();
        if (!top) top = item;
        level = item->Items();
    }
    EXPECT_EQ(top->SubRowCount(), depth - 1);
    EXPECT_EQ(tree.AllItemCount(), depth);
    EXPECT_EQ(tree.VisibleItemCount(), depth);
    EXPECT_EQ(tree.AllItems(depth - 1)->Level(), depth - 1);
    // Collapsing the second item hides the rest of the chain: top keeps one row below it and two
    // rows stay visible.
    top->Items()->Items(0)->Collapse();
    EXPECT_EQ(top->SubRowCount(), 1);
    EXPECT_EQ(tree.VisibleItemCount(), 2);
}

// ------------------------------------------------------------------- fonts

struct FontTest : TreeTest {
    TLxItemProp *A, *B, *Cat, *D;
    // Builds A with children B and Cat, where Cat is a category with its own child D; AddByPath
    // returns the item at the last step.
    void SetUp() override {
        // A > B, A > Cat (category) > D
        A = Top()->AddByPath("A", "", false);
        B = Top()->AddByPath("A.B", "", false);
        Cat = Top()->AddByPath("A.Cat", "", false);
        Cat->SetCategory(true);
        D = Top()->AddByPath("A.Cat.D", "", false);
    }
};

TEST_F(FontTest, NewItemsTakeTheFontsOfTheirParentOrTheEditor) {
    Tree.Font()->SetName("Editor Sans");
    Tree.ValueFont()->SetSize(11);
    TLxItemProp* top = Top()->Add();
    EXPECT_EQ(top->Font()->Name(), "Editor Sans");
    EXPECT_EQ(top->ValueFont()->Size(), 11);
    A->Font()->SetSize(14);
    // A new child takes the font of its parent, here A's size 14.
    EXPECT_EQ(A->Items()->Add()->Font()->Size(), 14);
    EXPECT_TRUE(top->ParentFont());
    EXPECT_TRUE(top->ParentValueFont());
}

TEST_F(FontTest, CopyingEqualAttributesLeavesParentFontSet) {
    TFont same;
    same.Assign(A->Font());
    Tree.ResetCounts();
    // Assigning a font with equal attributes counts as no change: ParentFont stays set and nothing
    // is reported.
    A->SetFont(&same);
    EXPECT_TRUE(A->ParentFont());
    EXPECT_EQ(Tree.ReportsFor(A), 0);
}

TEST_F(FontTest, AChangedFontPassesToDescendantsOfTheSameKind) {
    Tree.ResetCounts();
    A->Font()->SetStyle({TFontStyle::fsBold});
    // A's own change clears its ParentFont but passes down to B, which keeps following its parent.
    EXPECT_FALSE(A->ParentFont());
    EXPECT_TRUE(B->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_TRUE(B->ParentFont());
    // The category keeps its font; the source's font passes over it.
    EXPECT_FALSE(Cat->Font()->Style().Contains(TFontStyle::fsBold));
    // The category Cat is skipped, yet D below it still takes A's bold style.
    EXPECT_TRUE(D->Font()->Style().Contains(TFontStyle::fsBold));
    EXPECT_EQ(Tree.ReportsFor(A), 1);
    ASSERT_FALSE(Tree.RepaintedItems.empty());
    EXPECT_EQ(Tree.RepaintedItems.back(), A); // A's row is visible; B's is not
}

TEST_F(FontTest, AnItemWithItsOwnFontIsPassedOver) {
    B->Font()->SetSize(20);
    EXPECT_FALSE(B->ParentFont());
    A->Font()->SetSize(9);
    // B set its own size, so A's change does not reach it until ParentFont is turned back on.
    EXPECT_EQ(B->Font()->Size(), 20);
    B->SetParentFont(true);
    EXPECT_EQ(B->Font()->Size(), 9);
    EXPECT_TRUE(B->ParentFont());
}

TEST_F(FontTest, TopLevelItemsReturnToTheEditorsFontsAndCategoryFont) {
    Tree.CategoryFont()->SetStyle({TFontStyle::fsItalic});
    Tree.Font()->SetSize(12);
    // The editor's font reaches items that follow it, categories by their own.
    EXPECT_EQ(A->Font()->Size(), 12);
    EXPECT_EQ(B->Font()->Size(), 12);
    // D is no category, so the category font's italic style does not reach it.
    EXPECT_FALSE(D->Font()->Style().Contains(TFontStyle::fsItalic));
    EXPECT_EQ(D->Font()->Size(), 12);
    A->Font()->SetSize(16);
    A->SetParentFont(true);
    // Turning ParentFont back on makes the top-level A follow the editor's font again and drop its
    // own size of 16.
    EXPECT_EQ(A->Font()->Size(), 12);
    TLxItemProp* cat = Top()->AddCategory(LxConsts::SMiscellaneous);
    EXPECT_TRUE(cat->Font()->Style().Contains(TFontStyle::fsItalic));
    // A category added this way takes the category font, is read-only, and can still be shown.
    EXPECT_TRUE(cat->ReadOnly());
    EXPECT_TRUE(cat->CanShow());
}

TEST_F(FontTest, ValueFontsFollowTheParentUntilSetDirectly) {
    Tree.ValueFont()->SetSize(10);
    EXPECT_EQ(D->ValueFont()->Size(), 10);
    A->ValueFont()->SetColor(TColor(Qt::red));
    EXPECT_EQ(B->ValueFont()->Color(), TColor(Qt::red));
    // Unlike the font, A's value color also reaches the category Cat.
    EXPECT_EQ(Cat->ValueFont()->Color(), TColor(Qt::red));
    EXPECT_EQ(D->ValueFont()->Color(), TColor(Qt::red));
    // Asking for a value column's font returns the item's value font object itself.
    EXPECT_EQ(B->GetValueColumnFont(3), B->ValueFont());
    B->ValueFont()->SetColor(TColor(Qt::blue));
    A->ValueFont()->SetColor(TColor(Qt::green));
    EXPECT_EQ(B->ValueFont()->Color(), TColor(Qt::blue));
    B->SetParentValueFont(true);
    // After returning to the parent value font, B takes A's current green rather than its own
    // blue.
    EXPECT_EQ(B->ValueFont()->Color(), TColor(Qt::green));
}

// The owner's show rule reaches the row counts kept in the tree: a
// read-only item is a row below its parent only while the owner shows
// read-only items.
TEST_F(TreeTest, RowCountsFollowTheShowReadOnlyOption) {
    using enum TILEDisplayOption;
    AddLines(Tree, {QStringLiteral("A.x=1"), QStringLiteral("A.y.z=2")});
    TLxItemProp* a = Top()->Items(0);
    a->ExpandAll();
    // y and its child z are now read-only rows below A; x is not.
    a->Items()->Items(1)->SetReadOnly(true);
    // The loop turns the option on and then off again, so the counts must also follow when the
    // option is removed.
    for (bool show : {false, true, false}) {
        SCOPED_TRACE(show);
        const TILEDisplayOptions options = Tree.DisplayOptions();
        Tree.SetDisplayOptions(show ? options.With(doShowReadOnly)
                                    : options.Without(doShowReadOnly));
        // When shown, A's rows are x, y and z; when not, only x, so y and its child z both drop
        // out.
        EXPECT_EQ(a->SubRowCount(), show ? 3 : 1);
        EXPECT_EQ(Tree.VisibleItemCount(), show ? 4 : 2);
    }
}

} // namespace
