// The grid as a control among others: the font it takes from its parent,
// its context menu, the mouse wheel events, and the frame, visibility, tab
// order and tool tip settings.
#include "GridTestSupport.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolTip>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Tests the grid as a widget among others. With a TFontGrid counting FontChanged, it shows that
// the grid follows its parent's font until a font of its own is set. It checks that the context
// popup handler runs before the popup menu and that each wheel notch goes to a handler before any
// scrolling. It also checks how BorderStyle, Visible, TabOrder and ShowHint map onto the frame,
// the visibility, the Tab chain and the tool tip. MakeFont builds the QFont given to parent
// widgets, and ExpectFont reads the grid's TFont back.
QFont MakeFont(const char* Family, int Points, bool Bold = false) {
    QFont F{QString::fromLatin1(Family)};
    F.setPointSize(Points);
    F.setBold(Bold);
    return F;
}

// A grid that counts its FontChanged calls.
class TFontGrid : public TDrawGrid {
public:
    using TDrawGrid::TDrawGrid;
    // Counted so a test can see that a change to the parent's font reaches FontChanged.
    int FontChanges = 0;

protected:
    void FontChanged() override {
        ++FontChanges;
        TDrawGrid::FontChanged();
    }
};

// Compares the grid's TFont with the family, point size and bold style that were passed to
// MakeFont.
void ExpectFont(const TFont& F, const char* Family, int Points, bool Bold = false) {
    EXPECT_EQ(F.Name(), QString::fromLatin1(Family));
    EXPECT_EQ(F.Size(), Points);
    EXPECT_EQ(F.Style().Contains(TFontStyle::fsBold), Bold);
}

TEST(GridParentFontTest, FollowsTheParentUntilItsOwnFontIsSet) {
    QWidget Parent;
    Parent.setFont(MakeFont("Serif", 15));
    // Owned by Parent, which deletes it.
    auto* G = new TFontGrid(&Parent);
    EXPECT_TRUE(G->ParentFont());
    ExpectFont(*G->Font(), "Serif", 15);

    // Later changes of the parent's font arrive, and FontChanged runs.
    Parent.setFont(MakeFont("Monospace", 17, true));
    EXPECT_TRUE(G->ParentFont());
    ExpectFont(*G->Font(), "Monospace", 17, true);
    EXPECT_EQ(G->font().pointSize(), 17);
    EXPECT_GE(G->FontChanges, 1);

    // An attribute set on Font makes the font the control's own.
    G->Font()->SetSize(9);
    EXPECT_FALSE(G->ParentFont());
    EXPECT_EQ(G->font().pointSize(), 9);
    Parent.setFont(MakeFont("Sans", 21));
    // The parent's "Sans" 21 no longer reaches the grid.
    ExpectFont(*G->Font(), "Monospace", 9, true);
    EXPECT_EQ(G->font().pointSize(), 9);

    // ParentFont true takes the parent's font again and follows it.
    G->SetParentFont(true);
    ExpectFont(*G->Font(), "Sans", 21);
    EXPECT_EQ(G->font().pointSize(), 21);
    Parent.setFont(MakeFont("Serif", 11, true));
    ExpectFont(*G->Font(), "Serif", 11, true);
    EXPECT_TRUE(G->ParentFont());
}

TEST(GridParentFontTest, EverySettingOfTheFontEndsParentFont) {
    struct TCase {
        const char* Name;
        std::function<void(TDrawGrid&)> Set;
        int Points;
    } Cases[] = {
        {"SetFont with an equal font",
         [](TDrawGrid& G) {
             // A copy of the grid's own font: even an unchanged value stops the following.
             TFont Same;
             Same.Assign(G.Font());
             G.SetFont(&Same);
         },
         13},
        {"SetFont with another size",
         [](TDrawGrid& G) {
             TFont Other;
             Other.Assign(G.Font());
             Other.SetSize(19);
             G.SetFont(&Other);
         },
         19},
        {"QWidget::setFont", [](TDrawGrid& G) { G.setFont(MakeFont("Serif", 16)); }, 16},
        {"SetParentFont(false)", [](TDrawGrid& G) { G.SetParentFont(false); }, 13},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        QWidget Parent;
        Parent.setFont(MakeFont("Serif", 13));
        auto* G = new TDrawGrid(&Parent);
        // Each case starts from a grid that still follows Parent's Serif 13.
        C.Set(*G);
        EXPECT_FALSE(G->ParentFont());
        EXPECT_EQ(G->Font()->Size(), C.Points);
        // The parent's later font no longer reaches the grid.
        Parent.setFont(MakeFont("Monospace", 25));
        EXPECT_EQ(G->Font()->Size(), C.Points);
        EXPECT_EQ(G->font().pointSize(), C.Points);
    }
}

TEST(GridParentFontTest, TheInPlaceEditorTakesTheFollowedFont) {
    TGridHost Host;
    Host.Grid->SetOptions(Host.Grid->Options() +
                          TGridOptions{TGridOption::goEditing, TGridOption::goAlwaysShowEditor});
    Host.Grid->ShowEditor();
    ASSERT_NE(Host.Grid->InplaceEditor(), nullptr);
    // The grid still follows the host window, so the new size reaches it and from it the editor.
    Host.Window->setFont(MakeFont("Serif", 23));
    EXPECT_EQ(Host.Grid->Font()->Size(), 23);
    EXPECT_EQ(Host.Grid->InplaceEditor()->font().pointSize(), 23);
}

// --- Context menu ---------------------------------------------------------------

struct TPopupCase {
    // WithHandler and HandlerHandles set up OnContextPopup, WithMenu attaches the menu, and
    // FromKeyboard sends a keyboard event to the grid instead of a mouse event to the viewport.
    // MenuShows and Accepted are the expected results.
    const char* Name;
    bool WithHandler;
    bool HandlerHandles;
    bool WithMenu;
    bool FromKeyboard;
    bool MenuShows;
    bool Accepted;
};

TEST(GridContextPopupTest, EventFirstThenThePopupMenu) {
    // A handler that handles the event keeps the menu hidden but still accepts the event. With
    // neither a handler nor a menu, the event is left unaccepted.
    const TPopupCase Cases[] = {
        {"menu alone", false, false, true, false, true, true},
        {"handler leaves it to the menu", true, false, true, false, true, true},
        {"handler handles it", true, true, true, false, false, true},
        {"no handler, no menu", false, false, false, false, false, false},
        {"from the keyboard", true, false, true, true, true, true},
    };
    for (const TPopupCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TGridHost Host;
        TTestGrid& G = *Host.Grid;
        QMenu Menu;
        Menu.addAction(QStringLiteral("Item"));
        if (C.WithMenu) G.SetPopupMenu(&Menu);
        std::vector<QPoint> Seen;
        if (C.WithHandler)
            G.OnContextPopup = [&](TObject* Sender, const QPoint& MousePos, bool& Handled) {
                EXPECT_EQ(Sender, &G);
                Seen.push_back(MousePos);
                // Handled tells the grid whether to leave out the popup menu.
                Handled = C.HandlerHandles;
            };
        const QPoint At = Host.CellCenter(2, 2);
        // A keyboard event goes to the grid itself, and a mouse event to the viewport where the
        // cells are drawn.
        QWidget* Target = C.FromKeyboard ? static_cast<QWidget*>(&G) : G.viewport();
        const QPoint Local = C.FromKeyboard ? QPoint(5, 5) : At;
        QContextMenuEvent Event(C.FromKeyboard ? QContextMenuEvent::Keyboard
                                               : QContextMenuEvent::Mouse,
                                Local, Target->mapToGlobal(Local));
        QApplication::sendEvent(Target, &Event);
        if (C.WithHandler) {
            ASSERT_EQ(Seen.size(), 1u);
            // A keyboard popup has no mouse position, so the handler receives (-1, -1) in its
            // place.
            EXPECT_EQ(Seen[0], C.FromKeyboard ? QPoint(-1, -1) : At);
        }
        EXPECT_EQ(Menu.isVisible(), C.MenuShows);
        EXPECT_EQ(Event.isAccepted(), C.Accepted);
        // Hides the menu before it is destroyed at the end of the case.
        Menu.close();
    }
}

TEST(GridContextPopupTest, ADeletedMenuIsNotShown) {
    TGridHost Host;
    auto* Menu = new QMenu;
    Host.Grid->SetPopupMenu(Menu);
    delete Menu;
    // The grid notices that the menu was deleted, so PopupMenu returns null, not the dangling
    // pointer.
    EXPECT_EQ(Host.Grid->PopupMenu(), nullptr);
    const QPoint At = Host.CellCenter(1, 1);
    QContextMenuEvent Event(QContextMenuEvent::Mouse, At, Host.Grid->viewport()->mapToGlobal(At));
    QApplication::sendEvent(Host.Grid->viewport(), &Event);
    // With no menu and no handler, the event stays unaccepted.
    EXPECT_FALSE(Event.isAccepted());
}

// --- Mouse wheel ----------------------------------------------------------------

void Wheel(TDrawGrid& G, QPoint At, int Delta, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    // The vertical angle delta is Delta. 120 is one notch, and a negative value is read as down.
    QWheelEvent Event(At, G.viewport()->mapToGlobal(At), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(G.viewport(), &Event);
}

TEST(GridMouseWheelTest, HandledNotchesDoNotScroll) {
    struct TCase {
        const char* Name;
        int Delta;
        bool Handle;
        bool ExpectDown;
        int TopRowChange; // in notches
    } Cases[] = {
        {"down, unhandled", -120, false, true, 1},
        {"down, handled", -120, true, true, 0},
        {"up, unhandled", 120, false, false, -1},
        {"up, handled", 120, true, false, 0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TGridHost Host(QSize(300, 150));
        TTestGrid& G = *Host.Grid;
        G.SetRowCount(100);
        G.SetTopRow(50);
        std::vector<std::pair<bool, QPoint>> Seen;
        TShiftState SeenShift;
        auto Handler = [&](bool Down) {
            // The outer lambda fixes Down for each handler. The inner one writes into Seen,
            // SeenShift and the running case by reference.
            return [&, Down](TObject* Sender, TShiftState Shift, const QPoint& MousePos,
                             bool& Handled) {
                EXPECT_EQ(Sender, &G);
                Seen.emplace_back(Down, MousePos);
                SeenShift = Shift;
                Handled = C.Handle;
            };
        };
        G.OnMouseWheelDown = Handler(true);
        G.OnMouseWheelUp = Handler(false);
        const QPoint At = Host.CellCenter(1, G.TopRow());
        // Control is held so the handler's TShiftState can be checked for ssCtrl.
        Wheel(G, At, C.Delta, Qt::ControlModifier);
        ASSERT_EQ(Seen.size(), 1u);
        EXPECT_EQ(Seen[0].first, C.ExpectDown);
        EXPECT_EQ(Seen[0].second, At);
        EXPECT_TRUE(SeenShift.Contains(TShiftStateMember::ssCtrl));
        // An unhandled notch scrolls by QApplication::wheelScrollLines rows, and down adds to
        // TopRow. A handled notch leaves it at 50.
        EXPECT_EQ(G.TopRow(), 50 + C.TopRowChange * QApplication::wheelScrollLines());
    }
}

TEST(GridMouseWheelTest, EachNotchIsOneEvent) {
    TGridHost Host(QSize(300, 150));
    TTestGrid& G = *Host.Grid;
    G.SetRowCount(100);
    G.SetTopRow(50);
    int Calls = 0;
    G.OnMouseWheelDown = [&](TObject*, TShiftState, const QPoint&, bool& Handled) {
        Handled = ++Calls == 1; // the first notch is handled, the second scrolls
    };
    // -240 is two notches, each passed to OnMouseWheelDown on its own.
    Wheel(G, Host.CellCenter(1, 50), -240);
    EXPECT_EQ(Calls, 2);
    // Only the second notch, which is not handled, scrolls.
    EXPECT_EQ(G.TopRow(), 50 + QApplication::wheelScrollLines());
}

// --- Frame, visibility, tab order, tool tip ---------------------------------------

TEST(GridControlSettingsTest, BorderStyleSwitchesTheFrame) {
    TDrawGrid G;
    EXPECT_EQ(G.BorderStyle(), TBorderStyle::bsSingle);
    EXPECT_NE(G.frameShape(), QFrame::NoFrame);
    G.SetBorderStyle(TBorderStyle::bsNone);
    EXPECT_EQ(G.BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(G.frameShape(), QFrame::NoFrame);
    // bsNone removes the frame, so it takes no width.
    EXPECT_EQ(G.frameWidth(), 0);
    G.SetBorderStyle(TBorderStyle::bsSingle);
    EXPECT_EQ(G.BorderStyle(), TBorderStyle::bsSingle);
}

TEST(GridControlSettingsTest, VisibleIsFalseOnlyWhenHiddenOnPurpose) {
    QWidget Parent; // never shown
    auto* G = new TDrawGrid(&Parent);
    // Visible is true for a grid that was never hidden, even though nothing is on the screen yet.
    EXPECT_TRUE(G->Visible());
    G->SetVisible(false);
    EXPECT_FALSE(G->Visible());
    Parent.show();
    // Showing the parent does not show a grid hidden by SetVisible(false).
    EXPECT_FALSE(G->isVisible());
    G->SetVisible(true);
    EXPECT_TRUE(G->Visible());
    EXPECT_TRUE(G->isVisible());
}

TEST(GridControlSettingsTest, TabOrderIsThePlaceAmongTheSiblings) {
    TDrawGrid Alone;
    // Without a parent there are no siblings, so the value is -1 and setting it changes nothing.
    EXPECT_EQ(Alone.TabOrder(), -1);
    Alone.SetTabOrder(0); // nothing to order among
    EXPECT_EQ(Alone.TabOrder(), -1);

    // Set is passed to SetTabOrder. 7 is beyond the last place and ends at 2, and -1 leaves the
    // grid at its place 1.
    struct TCase {
        int Set;
        int Expected;
        const char* Sequence; // the Tab key's way through the controls
    } Cases[] = {{0, 0, "GAB"}, {1, 1, "AGB"}, {2, 2, "ABG"}, {7, 2, "ABG"}, {-1, 1, "AGB"}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Set);
        QWidget Parent;
        auto* A = new QPushButton(QStringLiteral("A"), &Parent);
        auto* G = new TDrawGrid(&Parent);
        auto* B = new QPushButton(QStringLiteral("B"), &Parent);
        for (QPushButton* Button : {A, B})
            Button->setFocusPolicy(Qt::StrongFocus);
        Parent.show();
        Parent.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Parent));
        // Made second, the grid starts at place 1, between A and B.
        EXPECT_EQ(G->TabOrder(), 1);
        G->SetTabOrder(C.Set);
        EXPECT_EQ(G->TabOrder(), C.Expected);
        const std::map<QWidget*, char> Names{{A, 'A'}, {B, 'B'}, {G, 'G'}};
        // The walk starts at the first control of the expected sequence, which is A or G in every
        // case.
        QWidget* At = C.Sequence[0] == 'A' ? static_cast<QWidget*>(A) : G;
        At->setFocus();
        QString Seen(QLatin1Char(C.Sequence[0]));
        // Two Tab presses from the start, each recording the control that got the focus, or '?'
        // for any other.
        for (int Step = 1; Step < 3; ++Step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const auto It = Names.find(QApplication::focusWidget());
            Seen += It == Names.end() ? QLatin1Char('?') : QLatin1Char(It->second);
        }
        EXPECT_EQ(Seen, QString::fromLatin1(C.Sequence));
    }
}

TEST(GridControlSettingsTest, ShowHintOffKeepsTheToolTipHidden) {
    TGridHost Host;
    TTestGrid& G = *Host.Grid;
    // The tool tip is the widget's own; ShowHint decides whether a ToolTip event shows it.
    G.setToolTip(QStringLiteral("the grid"));
    EXPECT_TRUE(G.ShowHint());
    for (bool Show : {false, true}) {
        SCOPED_TRACE(Show ? "shown" : "hidden");
        // Hidden before each round, so any visible tool tip comes only from this event.
        QToolTip::hideText();
        G.SetShowHint(Show);
        const QPoint At = Host.CellCenter(1, 1);
        QHelpEvent Event(QEvent::ToolTip, At, G.viewport()->mapToGlobal(At));
        QApplication::sendEvent(G.viewport(), &Event);
        EXPECT_EQ(QToolTip::isVisible(), Show);
        // When hidden, the tool tip reports no text.
        EXPECT_EQ(QToolTip::text(), Show ? QStringLiteral("the grid") : QString());
    }
    QToolTip::hideText();
}

} // namespace
