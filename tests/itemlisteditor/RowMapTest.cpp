// The row map: the flat lists beside the tree, cells to items and texts,
// the row count, and categories.
#include "ComponentTestUtil.h"
#include "RandomEdits.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lxtest;
using enum TILEDisplayOption;

namespace {

// The grid's own edits beside the shared ones: the orientation, and the
// component's full expand and collapse; the row count follows the
// displayed items.
struct TGridHooks : randomedits::TNoHooks {
    // Run draws op with Pick(Count + ExtraEdits). The fourteen shared edits make Count 14, so this
    // draws from 0 to 15. Ops 14 and 15 reach Edit below with Index 0 and 1.
    static constexpr int ExtraEdits = 2;
    // Index 0 flips the orientation. Any other index draws one more number to choose between
    // FullExpand and FullCollapse, so this edit also moves the seeded sequence along. The step
    // number is not used.
    void Edit(TLxItemListEditor& E, randomedits::TRandom& R, int Index, int) {
        if (Index == 0)
            E.SetOrientation(E.Orientation() == TLxGridOrientation::goVertical
                                 ? TLxGridOrientation::goHorizontal
                                 : TLxGridOrientation::goVertical);
        else
            R.Pick(2) ? E.FullExpand() : E.FullCollapse();
    }
    // The logical values are read rather than RowCount, so the check stays in item-row terms in
    // both orientations. In the horizontal test, RowCount is 2 while the logical cell reports 3
    // rows. At least one data row remains when no item is shown. Example: titles on and an empty
    // tree give 1 + max(1, 0) = 2; three shown items give 1 + 3 = 4.
    void Check(TLxItemListEditor& E) {
        EXPECT_EQ(E.GetLogical(TLxLogicalValue::lvRowCount),
                  E.GetLogical(TLxLogicalValue::lvFixedRows) +
                      std::max<int>(1, E.VisibleItemCount()));
    }
};

// gtest builds a new fixture for each TEST_F, so every test below starts from a default editor.
class RowMapTest : public ::testing::Test {
protected:
    // A default editor has column titles, so FixedRows is 1 and a blank row follows the titles.
    TLxItemListEditor E;

    // The lists must equal a fresh walk of the tree, and the row count
    // must follow the displayed items.
    void ExpectConsistent(const char* Where) {
        // The label is added to every failure reported inside this call, so a caller can tell
        // which of its checkpoints failed.
        SCOPED_TRACE(Where);
        randomedits::ExpectMatchesFreshWalk(E);
        // HasFatalFailure covers the whole test so far. After an oracle failure, the row-count
        // check would only add noise about lists already known to be wrong.
        if (HasFatalFailure()) return;
        // A temporary is enough, because Check keeps no state between calls.
        TGridHooks().Check(E);
    }
};

// All six seeds run on the same E. Run clears only the items, so the orientation and display
// options left by one seed carry into the next, and each seed starts from a different setting.
TEST_F(RowMapTest, RandomEditsKeepListsInStepWithTheTree) {
    for (unsigned Seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        randomedits::Run(E, Seed, 400, TGridHooks{});
        // Run stops at its first fatal failure, but this loop would then go on to the next seed.
        // Returning here keeps the first failure as the one reported.
        if (HasFatalFailure()) return;
    }
}

// Row 0 holds the titles and row 1 is the blank row, so the empty editor has a row count of 2.
TEST_F(RowMapTest, EmptyEditorShowsOneBlankRowBelowTheTitles) {
    EXPECT_EQ(E.RowCount(), 2);
    EXPECT_EQ(E.FixedRows(), 1);
    // The blank row has no item behind it.
    EXPECT_EQ(E.ItemAtCell(1, 1, true), nullptr);
    EXPECT_EQ(E.GetCellText(0, 1), QString());
    EXPECT_EQ(E.GetCellText(1, 1), QString());
    // GetCellText takes the column first and the row second. The captions come from the lines of
    // TitleCaptions.
    EXPECT_EQ(E.GetCellText(0, 0), QStringLiteral("Property"));
    EXPECT_EQ(E.GetCellText(1, 0), QStringLiteral("Value"));
    // Captions beyond the lines of TitleCaptions are empty.
    E.SetColCount(3);
    // Column 2 has no caption line of its own.
    EXPECT_EQ(E.GetCellText(2, 0), QString());
}

// With titles off, the first item moves to row 0 and the row count equals the item count.
TEST_F(RowMapTest, WithoutTitlesTheFirstItemIsInRowZero) {
    AddPath(E, QStringLiteral("A"), QStringLiteral("1"));
    AddPath(E, QStringLiteral("B"), QStringLiteral("2"));
    // The option is removed after the items exist, so the existing rows shift up by one.
    E.SetDisplayOptions(E.DisplayOptions().Without(doColumnTitles));
    EXPECT_EQ(E.FixedRows(), 0);
    EXPECT_EQ(E.RowCount(), 2);
    EXPECT_EQ(E.GetCellText(0, 0), QStringLiteral("A"));
    // Column 1, row 1 is B's value.
    EXPECT_EQ(E.GetCellText(1, 1), QStringLiteral("2"));
    EXPECT_EQ(E.ItemAtCell(0, 0, true)->Name(), QStringLiteral("A"));
}

// AddPath creates the missing parents. These three paths make A, x, y, z and B, five items, and
// new items start collapsed.
TEST_F(RowMapTest, ExpandingInsertsTheShownDescendantsBelowTheItem) {
    AddPath(E, QStringLiteral("A.x"));
    AddPath(E, QStringLiteral("A.y.z"));
    AddPath(E, QStringLiteral("B"));
    TLxItemProp* A = E.Items()->Items(0);
    EXPECT_EQ(VisibleNames(E), QStringLiteral("A B"));
    EXPECT_EQ(E.AllItemCount(), 5);
    // Expanding y changes no rows while its parent is collapsed. The state is kept, though, so z
    // appears once A expands.
    A->Items()->Items(1)->SetExpanded(true); // y, while A is collapsed
    EXPECT_EQ(VisibleNames(E), QStringLiteral("A B"));
    A->SetExpanded(true);
    // Pre-order, with y's child z right after y because y was expanded earlier.
    EXPECT_EQ(VisibleNames(E), QStringLiteral("A x y z B"));
    A->SetExpanded(false);
    EXPECT_EQ(VisibleNames(E), QStringLiteral("A B"));
}

// x and y are hidden, so z must land directly under A. Its place cannot come from the row of an
// earlier sibling.
TEST_F(RowMapTest, ChildShownAfterHiddenSiblingsGoesDirectlyBelowItsParent) {
    AddPath(E, QStringLiteral("A.x"));
    AddPath(E, QStringLiteral("A.y"));
    AddPath(E, QStringLiteral("A.z"));
    AddPath(E, QStringLiteral("top"));
    TLxItemProp* A = E.Items()->Items(0);
    A->Items()->Items(0)->SetVisible(false);
    A->Items()->Items(1)->SetVisible(false);
    A->SetExpanded(true);
    EXPECT_EQ(VisibleNames(E), QStringLiteral("A z top"));
    // y returns between A and z, placed by its position among its siblings, not after the last
    // shown row.
    A->Items()->Items(1)->SetVisible(true);
    EXPECT_EQ(VisibleNames(E), QStringLiteral("A y z top"));
    // At the top level the same goes into row 0.
    A->SetVisible(false);
    EXPECT_EQ(VisibleNames(E), QStringLiteral("top"));
    // This moves top to index 0, so A is now second in the tree.
    E.Items()->Items(1)->SetIndex(0);
    A->SetVisible(true);
    // A comes back after top, together with its still expanded subtree. x stays hidden.
    EXPECT_EQ(VisibleNames(E), QStringLiteral("top A y z"));
}

// With A expanded the rows are titles 0, A 1, x 2, y 3 and B 4.
TEST_F(RowMapTest, HidingASubtreeKeepsTheCursorOnTheSameItem) {
    AddPath(E, QStringLiteral("A.x"));
    AddPath(E, QStringLiteral("A.y"));
    AddPath(E, QStringLiteral("B"));
    TLxItemProp* A = E.Items()->Items(0);
    A->SetExpanded(true);
    E.SetRow(4); // B
    ASSERT_EQ(E.CurrentItem()->Name(), QStringLiteral("B"));
    A->SetExpanded(false);
    // Collapsing A removes two rows above B, so B's row drops from 4 to 2, and the cursor follows
    // the item rather than the row number.
    EXPECT_EQ(E.Row(), 2);
    EXPECT_EQ(E.CurrentItem()->Name(), QStringLiteral("B"));
}

// B is read-only and Cat is a category.
TEST_F(RowMapTest, ReadOnlyItemsWithoutShowReadOnlyStayInTheLineView) {
    AddPath(E, QStringLiteral("A"), QStringLiteral("1"));
    AddPath(E, QStringLiteral("B"), QStringLiteral("2"))->SetReadOnly(true);
    E.Items()->AddCategory(QStringLiteral("Cat"));
    E.SetDisplayOptions(E.DisplayOptions().Without(doShowReadOnly));
    // Without doShowReadOnly, B leaves the visible rows but stays in the list of all items and in
    // the line view.
    EXPECT_EQ(VisibleNames(E), QStringLiteral("A Cat"));
    EXPECT_EQ(E.AllItemCount(), 3);
    EXPECT_EQ(E.Strings()->Count(), 3);
    EXPECT_EQ(E.Strings()->Get(1), QStringLiteral("B=2"));
    E.SetDisplayOptions(E.DisplayOptions().With(doShowReadOnly));
    EXPECT_EQ(VisibleNames(E), QStringLiteral("A B Cat"));
}

// Typing into the blank row creates an item. Column 0 sets its name and column 1 sets its value.
TEST_F(RowMapTest, SetCellTextOnTheBlankRowAddsAnItem) {
    struct Case {
        int Col;
        QString Name, Value;
    } Cases[] = {{0, QStringLiteral("typed"), QString()}, {1, QString(), QStringLiteral("typed")}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(::testing::Message() << "typed in column " << C.Col);
        // The items are cleared for each case, so both cases start from the blank row.
        E.Items()->Clear();
        E.SetCellText(C.Col, 1, QStringLiteral("typed"));
        ASSERT_EQ(E.Items()->Count(), 1);
        EXPECT_EQ(E.Items()->Items(0)->Name(), C.Name);
        EXPECT_EQ(E.Items()->Items(0)->Value(), C.Value);
        // The new item takes the blank row's place, so the row count stays 2.
        EXPECT_EQ(E.RowCount(), 2);
    }
    // Below the last item the same appends.
    E.SetCellText(0, 2, QStringLiteral("second"));
    // The leading space is the empty name of the item left by the second case, which set only a
    // value. Row 2 lies below that item's row 1, so typing there appends a second item.
    EXPECT_EQ(VisibleNames(E), QStringLiteral(" second"));
}

// In horizontal orientation the titles become fixed column 0, the items fill columns 1 and 2, row
// 0 holds names and row 1 holds values.
TEST_F(RowMapTest, HorizontalOrientationTransposesCellsAndItems) {
    AddPath(E, QStringLiteral("A"), QStringLiteral("1"));
    AddPath(E, QStringLiteral("B"), QStringLiteral("2"));
    E.SetOrientation(TLxGridOrientation::goHorizontal);
    EXPECT_EQ(E.FixedCols(), 1);
    EXPECT_EQ(E.FixedRows(), 0);
    // This is one fixed column plus two items.
    EXPECT_EQ(E.ColCount(), 3);
    EXPECT_EQ(E.RowCount(), 2);
    EXPECT_EQ(E.GetCellText(0, 0), QStringLiteral("Property"));
    EXPECT_EQ(E.GetCellText(0, 1), QStringLiteral("Value"));
    EXPECT_EQ(E.GetCellText(1, 0), QStringLiteral("A"));
    EXPECT_EQ(E.GetCellText(2, 1), QStringLiteral("2"));
    EXPECT_EQ(E.ItemAtCell(2, 0, true)->Name(), QStringLiteral("B"));
    EXPECT_FALSE(E.IsValueColumn(1, 0));
    EXPECT_TRUE(E.IsValueColumn(1, 1));
    // The physical cell (2, 1) maps back to the vertical layout: B's row 2 (one fixed row plus
    // index 1) and the value column 1.
    const TLxLogicalCell C = E.LogicalCell(2, 1);
    EXPECT_EQ(C.Col, 1);
    EXPECT_EQ(C.Row, 2);
    EXPECT_EQ(C.FixedRows, 1);
    EXPECT_EQ(C.RowCount, 3);
}

// By default, names compare without regard to case.
TEST_F(RowMapTest, NamesCompareWithoutCaseUnlessCaseSensitive) {
    EXPECT_EQ(E.CompareNames(QStringLiteral("port"), QStringLiteral("PORT")), 0);
    // A plain code-unit compare would put "a" (97) after "B" (66). Getting a negative result shows
    // case is ignored.
    EXPECT_LT(E.CompareNames(QStringLiteral("a"), QStringLiteral("B")), 0);
    E.SetCaseSensitive(true);
    EXPECT_NE(E.CompareNames(QStringLiteral("port"), QStringLiteral("PORT")), 0);
}

// Turning on case sensitivity must leave the already sorted rows as they were.
TEST_F(RowMapTest, CaseSensitiveOnASortedTreeKeepsTheOrder) {
    E.SetSorted(true);
    for (const char* N : {"b", "B", "a"})
        E.Items()->Add()->SetName(QString::fromLatin1(N));
    const QString Before = VisibleNames(E);
    E.SetCaseSensitive(true);
    EXPECT_EQ(VisibleNames(E), Before);
}

// The category list maps Port to Network. The handler assigns Colour to Look, and Other gets no
// category, ending under Miscellaneous.
TEST_F(RowMapTest, ArrangeByCategoryFilesNamedItemsUnderTheirCategories) {
    E.SetArrangeByCategory(true);
    E.Items()->Categories()->Add(QStringLiteral("Port=Network"));
    QString Asked;
    // The handler leaves Category untouched for every name except Colour.
    E.OnCategorize = [&](TObject*, TLxItemProp*, const QString& Prop, QString& Category) {
        Asked += Prop + QLatin1Char(' ');
        if (Prop == QLatin1String("Colour")) Category = QStringLiteral("Look");
    };
    for (const char* N : {"Port", "Colour", "Other"})
        E.Items()->Add()->SetName(QString::fromLatin1(N));
    // The handler is asked about each added name in the order added, including Port, which the
    // list already maps.
    EXPECT_EQ(Asked, QStringLiteral("Port Colour Other "));
    TLxItemProps* Top = E.Items();
    ASSERT_EQ(Top->Count(), 3);
    QStringList Tree;
    for (int I = 0; I < Top->Count(); ++I) {
        TLxItemProp* Cat = Top->Items(I);
        EXPECT_TRUE(Cat->Category());
        QStringList Children;
        for (int J = 0; J < Cat->Items()->Count(); ++J)
            Children << Cat->Items()->Items(J)->Name();
        Tree << Cat->Name() + QLatin1Char('(') + Children.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // Every top-level item is a category holding one named item.
    EXPECT_EQ(Tree.join(QLatin1Char(' ')),
              QStringLiteral("Miscellaneous(Other) Network(Port) Look(Colour)"));
    // Three categories plus three named items make six.
    EXPECT_EQ(E.AllItemCount(), 6);
    EXPECT_EQ(AllList(E), PreOrder(E));
}

// Lines maps a to One and b to Two, then maps a to Two again.
TEST_F(RowMapTest, CategorizeItemsMovesOrCopiesByTheLines) {
    TLxItemProp* Group = AddPath(E, QStringLiteral("G"));
    for (const char* N : {"a", "b"})
        Group->Items()->Add()->SetName(QString::fromLatin1(N));
    TStringList Lines;
    Lines.SetText(QStringLiteral("a=One\nb=Two\na=Two\n"));
    // The group's own category list is set to the same lines that CategorizeItems receives below.
    Group->Items()->SetCategories(&Lines);
    struct Case {
        bool Copy;
        QString Expected;
    } Cases[] = {
        {false, QStringLiteral("G(One(),Two(a,b))")},
        {true, QStringLiteral("G(a,b,One(a),Two(a,b))")},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Copy);
        // Clearing and re-adding gives both cases the same two plain items.
        Group->Items()->Clear();
        for (const char* N : {"a", "b"})
            Group->Items()->Add()->SetName(QString::fromLatin1(N));
        E.CategorizeItems(Group->Items(), &Lines, C.Copy);
        // Parentheses mark items with children or categories, so an empty category still shows as
        // "One()".
        std::function<QString(TLxItemProp*)> Show = [&](TLxItemProp* I) {
            QStringList Children;
            for (int J = 0; J < I->Items()->Count(); ++J)
                Children << Show(I->Items()->Items(J));
            return I->Items()->Count() || I->Category()
                       ? I->Name() + QLatin1Char('(') + Children.join(QLatin1Char(',')) +
                             QLatin1Char(')')
                       : I->Name();
        };
        EXPECT_EQ(Show(Group), C.Expected);
        EXPECT_EQ(AllList(E), PreOrder(E));
    }
    EXPECT_EQ(E.IndexOfNameFrom(&Lines, 1, QStringLiteral("A")), 2);
    EXPECT_EQ(E.IndexOfNameFrom(&Lines, 3, QStringLiteral("a")), -1);
}

TEST_F(RowMapTest, RowsMovedUnderTheRowLockLoseNoneWhenASubtreeChanges) {
    // A name typed into the grid of a sorted tree moves its item under the
    // row-update lock, which leaves the rows in their old order until the
    // next whole-tree update. Rows changed meanwhile must still come and go
    // with their own subtree only.
    E.SetSorted(true);
    for (const char* P : {"A.x", "B.y", "C.z"})
        AddPath(E, QString::fromLatin1(P));
    // With titles on, this is the row of the first item.
    const int Fixed = E.FixedRows();
    TLxItemProp* A = E.Items()->Items(0);
    // Storing "D" in column 0 renames A. The tree is sorted, so the item moves behind C, while the
    // rows stay in their old order under the lock.
    E.StoreEditText(0, Fixed, QStringLiteral("D"));
    ASSERT_EQ(A->Name(), QStringLiteral("D"));
    // Rows and shown items are sorted by pointer before comparing, because only membership is
    // certain while row order may lag the tree.
    auto ExpectEveryShownItemOnce = [&](const char* Where) {
        SCOPED_TRACE(Where);
        std::vector<TLxItemProp*> Shown;
        for (TLxItemProp* I : PreOrder(E))
            if (I->IsRowVisible()) Shown.push_back(I);
        std::vector<TLxItemProp*> Rows = VisibleList(E);
        std::sort(Shown.begin(), Shown.end());
        std::sort(Rows.begin(), Rows.end());
        EXPECT_EQ(Rows, Shown);
    };
    A->SetExpanded(true);
    ExpectEveryShownItemOnce("expanded");
    // A's first child must still come directly after A's own row.
    EXPECT_EQ(E.VisibleItems(A->RowIndex() + 1), A->Items()->Items(0));
    A->SetExpanded(false);
    ExpectEveryShownItemOnce("collapsed");
    // After the rename, B is first in the tree although A's row is still first.
    E.Items()->Items(0)->SetExpanded(true); // B, first in the tree
    ExpectEveryShownItemOnce("another expanded");
    // Deleting A must remove exactly A's row and the rows of its subtree.
    delete A;
    ExpectEveryShownItemOnce("deleted");
}

// The 50 adds go through the paths S0.k to S4.k inside one bracket. The lists are checked only
// after EndUpdate.
TEST_F(RowMapTest, UpdateBracketsRebuildOnceAtTheEnd) {
    E.Items()->BeginUpdate();
    for (int I = 0; I < 50; ++I)
        AddPath(E, QStringLiteral("S%1.k").arg(I % 5));
    E.Items()->EndUpdate();
    ExpectConsistent("after the bracket");
    E.Items()->Clear();
    ExpectConsistent("after clearing");
    // Clearing leaves only the blank row below the titles.
    EXPECT_EQ(E.RowCount(), 2);
}

} // namespace
