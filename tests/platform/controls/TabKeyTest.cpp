// The Tab key with and without Ctrl or Alt means the same on the grid and in
// its in-place editor: Tab and Ctrl+Tab are the grid's Tab, Alt+Tab is not.
#include "GridTestSupport.h"

#include <gtest/gtest.h>

namespace {
using enum TGridOption;

TEST(TabKeyTest, GridAndEditorTreatModifiedTabAlike) {
    struct TCase {
        const char* Name;
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int Col, Row; // expected after the key, from (2, 2)
    };
    const TCase Cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, 3, 2},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, 1, 2},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, 3, 2},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, 2},
        {"Alt+Tab", Qt::Key_Tab, Qt::AltModifier, 2, 2},
        {"Alt+Shift+Tab", Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier, 2, 2},
    };
    for (const bool InEditor : {false, true}) {
        TGridHost Host;
        TTestGrid& G = *Host.Grid;
        G.SetOptions(G.Options() + TGridOptions{goTabs} +
                     (InEditor ? TGridOptions{goEditing, goAlwaysShowEditor} : TGridOptions{}));
        for (const TCase& C : Cases) {
            SCOPED_TRACE(testing::Message()
                         << C.Name << (InEditor ? " in the editor" : " on the grid"));
            G.FocusCell(2, 2, true);
            if (InEditor)
                ASSERT_TRUE(G.InplaceEditor() && G.InplaceEditor()->hasFocus());
            else
                ASSERT_TRUE(G.hasFocus());
            Host.Key(C.Key, C.Mods);
            EXPECT_EQ(G.Col(), C.Col);
            EXPECT_EQ(G.Row(), C.Row);
            EXPECT_TRUE(G.IsActiveControl()) << "the focus stays with the grid";
        }
    }
}

} // namespace
