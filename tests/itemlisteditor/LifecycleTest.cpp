// Destroying the component. Inside a running program every item of its tree
// goes with it (the sanitizer stage checks that nothing is left behind); a
// program at its end may leave the tree to the operating system instead.
#include "ComponentTestUtil.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace lxtest;

namespace {

// A tree with sections, shared parents and leaves at several depths, some of
// them expanded and shown.
const QString TreeText =
    QStringLiteral("[General]\r\nWindow.Width=800\r\nWindow.Height=600\r\nWindow.Pos.X=1\r\n"
                   "Window.Pos.Y=2\r\n[Files]\r\nRecent.1=a.ini\r\nRecent.2=b.ini\r\nFlat=1\r\n");

// Every item of E holds a handler that keeps Token alive while it exists.
void TieItemsTo(TLxCustomItemListEditor& E, const std::shared_ptr<int>& Token) {
    for (TLxItemProp* item : AllList(E))
        item->SetOnValidate([Token](TObject*, TLxItemProp*, int) {});
}

TEST(LifecycleTest, DestroyingTheComponentFreesOrLeavesItsTree) {
    struct TCase {
        const char* Name;
        std::optional<bool> FreeItems; // not set: the component's default
        bool ItemsGone;
    };
    const TCase cases[] = {
        {"by default every item is freed", std::nullopt, true},
        {"freeing asked for", true, true},
        {"the tree left to the operating system", false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto E = ShownEditor();
        E->Strings()->SetText(TreeText);
        E->FullExpand();
        ASSERT_EQ(E->AllItemCount(), 12);
        auto token = std::make_shared<int>(0);
        const std::weak_ptr<int> watch = token;
        TieItemsTo(*E, token);
        token.reset();
        // A cell being edited when the component goes.
        E->FocusCell(1, E->FixedRows() + 2, true);
        if (c.FreeItems) E->SetFreeItemsOnDestroy(*c.FreeItems);
        EXPECT_EQ(E->FreeItemsOnDestroy(), c.FreeItems.value_or(true));
        E.reset();
        EXPECT_EQ(watch.expired(), c.ItemsGone);
    }
}

// A component destroyed while the program goes on, with a tree large
// enough to take the bulk paths of the model: every item is freed.
TEST(LifecycleTest, DestroyingInsideARunningProgramFreesALargeTree) {
    auto E = ShownEditor();
    QString text;
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("group%1.sub%2.key%3=value %3\r\n").arg(i / 500).arg(i % 7).arg(i);
    E->Strings()->SetText(text);
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    TieItemsTo(*E, token);
    token.reset();
    E.reset();
    EXPECT_TRUE(watch.expired());
}

} // namespace
