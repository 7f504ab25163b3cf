// The component with a chain of items as deep as a line's name allows: one
// line whose name holds Depth - 1 delimiters. Every step the component takes
// on it (loading through the line view, both lists, the row count, full
// expansion and collapse, painting, saving, destruction) must walk the tree
// without a call per level, and give what it gives for a shallow chain.
#include "ComponentTestUtil.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace lxtest;

namespace {

class DeepTreeTest : public ::testing::TestWithParam<int> {};

TEST_P(DeepTreeTest, ChainLoadsShowsExpandsPaintsSavesCollapsesAndGoes) {
    const int Depth = GetParam();
    auto E = ShownEditor();
    // The chain's rows are blank (no name, no value): moving the cursor must
    // not remove them.
    E->SetDeleteBlanks(false);
    const int Fixed = E->FixedRows();
    // Empty names joined by delimiters: the chain's items have empty names
    // and the last one holds the value.
    const QString Line = QString(Depth - 1, QLatin1Char('.')) + QStringLiteral("=deep");
    E->Strings()->SetText(Line + QStringLiteral("\r\nnext=1\r\n"));

    ASSERT_EQ(E->AllItemCount(), Depth + 1);
    TLxItemProp* Top = E->Items()->Items(0);
    TLxItemProp* Deepest = E->AllItems(Depth - 1);
    TLxItemProp* Next = E->AllItems(Depth);
    EXPECT_EQ(Deepest->Level(), Depth - 1);
    EXPECT_EQ(Deepest->AbsoluteIndex(), Depth - 1);
    EXPECT_EQ(Next->Name(), QStringLiteral("next"));
    // Collapsed: the chain's top and the next line.
    EXPECT_EQ(VisibleList(*E), (std::vector<TLxItemProp*>{Top, Next}));
    EXPECT_EQ(E->RowCount(), Fixed + 2);
    EXPECT_EQ(Deepest->RowIndex(), -1);

    E->FullExpand();
    ASSERT_EQ(E->VisibleItemCount(), Depth + 1);
    EXPECT_EQ(E->RowCount(), Fixed + Depth + 1);
    EXPECT_EQ(E->VisibleItems(Depth - 1), Deepest);
    EXPECT_EQ(Deepest->RowIndex(), Depth - 1);
    EXPECT_EQ(Next->RowIndex(), Depth);
    EXPECT_EQ(E->GetCellText(1, Fixed + Depth - 1), QStringLiteral("deep"));

    // A viewport at the bottom of the chain, painted at once.
    E->SetRow(Fixed + Depth - 1);
    EXPECT_EQ(E->Row(), Fixed + Depth - 1);
    EXPECT_LE(E->TopRow(), E->Row());
    QImage Image(E->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    Image.fill(Qt::white);
    E->viewport()->render(&Image);
    EXPECT_EQ(E->CurrentItem(), Deepest);

    // The deepest item's line is the line loaded; the whole text has one
    // line per item (with the delimiter empty the full names stay short).
    EXPECT_EQ(E->Strings()->Get(Depth - 1), Line);
    E->SetPathDelimiter(QString());
    const QStringList Saved = TStrings::SplitLines(E->Strings()->Text());
    E->SetPathDelimiter(QStringLiteral("."));
    ASSERT_EQ(Saved.size(), Depth + 1);
    EXPECT_EQ(Saved[Depth - 1], QStringLiteral("=deep"));
    EXPECT_EQ(Saved[Depth], QStringLiteral("next=1"));

    // Collapsing a link in the middle of the chain takes the rows below it.
    TLxItemProp* Middle = Depth > 2 ? Deepest->ParentItem()->ParentItem() : Top;
    Middle->SetExpanded(false);
    EXPECT_EQ(E->VisibleItemCount(), Middle->Level() + 2);
    EXPECT_EQ(Next->RowIndex(), Middle->Level() + 1);
    Middle->SetExpanded(true);
    EXPECT_EQ(E->VisibleItemCount(), Depth + 1);

    E->FullCollapse();
    EXPECT_EQ(VisibleList(*E), (std::vector<TLxItemProp*>{Top, Next}));
    EXPECT_EQ(E->RowCount(), Fixed + 2);

    // Deleting the chain's line takes every item of the chain.
    E->Strings()->Delete(0);
    EXPECT_EQ(AllList(*E), (std::vector<TLxItemProp*>{Next}));
    EXPECT_EQ(VisibleList(*E), (std::vector<TLxItemProp*>{Next}));

    // Loaded again, expanded, and destroyed with the editor.
    E->Strings()->SetText(Line);
    E->FullExpand();
    EXPECT_EQ(E->VisibleItemCount(), Depth);
    E.reset();
}

INSTANTIATE_TEST_SUITE_P(Depths, DeepTreeTest, ::testing::Values(3, 200000),
                         [](const ::testing::TestParamInfo<int>& Info) {
                             return "Levels" + std::to_string(Info.param);
                         });

} // namespace
