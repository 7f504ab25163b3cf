// The in-place editor: pick list, button, text checks and double-click.
#include "EditorTestHost.h"
#include "RealPointer.h"

#include "support/KRegularExpression.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

// An editor with one item "Colour" whose value cell has a pick list.
struct PickListFixture : ::testing::Test {
    TEditorHost Host;
    TLxItemProp* Item = nullptr;
    // Counts OnValidate calls of the item, so a test can tell an accepted pick from a list closed
    // without taking anything.
    int Validations = 0;

    // The value "Green" is entry 1 of the three-entry list. Goto(1,1) moves to its value cell,
    // column 1 of the first row under the titles, where the in-place editor must come up in
    // pick-list style.
    void SetUp() override {
        Item = Host.Add("Colour", "Green");
        Item->PickList()->AddStrings(QStringList{"Red", "Green", "Blue"});
        Item->SetOnValidate([this](TObject*, TLxItemProp*, int) { ++Validations; });
        Host.Goto(1, 1);
        ASSERT_NE(Host.Inplace(), nullptr);
        ASSERT_EQ(Host.Inplace()->CellEditStyle(), TEditStyle::esPickList);
    }
    TLxInplaceEditList* Edit() const { return Host.Inplace(); }
    TPopupListbox* List() const { return Edit()->OwnList(); }
    // A point 4 pixels in from the left at mid-height, on the text part rather than the drop-down
    // button.
    QPoint TextPoint() const { return QPoint(4, Edit()->height() / 2); }
};

// Entry 1 is selected because "Green" is second among Red, Green and Blue.
TEST_F(PickListFixture, AltDownOpensWithTheCurrentValueSelected) {
    Host.Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Edit()->ListShown());
    ASSERT_NE(List(), nullptr);
    EXPECT_TRUE(List()->isVisible());
    EXPECT_EQ(List()->ItemIndex(), 1);
    EXPECT_TRUE(Edit()->hasFocus()) << "the list never takes the focus";
}

// From Green, Down moves to Blue and Enter takes it: the list closes, text and value become Blue,
// and OnValidate runs exactly once.
TEST_F(PickListFixture, DownAndEnterTakeTheNextValueAndValidate) {
    Host.Key(Qt::Key_Down, Qt::AltModifier);
    Host.Key(Qt::Key_Down);
    Host.Key(Qt::Key_Return);
    EXPECT_FALSE(Edit()->ListShown());
    EXPECT_FALSE(List()->isVisible());
    EXPECT_EQ(Edit()->Text(), "Blue");
    EXPECT_EQ(Item->Value(), "Blue");
    EXPECT_EQ(Validations, 1);
    EXPECT_TRUE(Host.Errors.empty());
}

// The selection moved to Blue before Escape, yet text and value stay Green and nothing is
// validated.
TEST_F(PickListFixture, EscapeClosesAndKeepsTheValue) {
    Host.Key(Qt::Key_Down, Qt::AltModifier);
    Host.Key(Qt::Key_Down);
    Host.Key(Qt::Key_Escape);
    EXPECT_FALSE(Edit()->ListShown());
    EXPECT_EQ(Edit()->Text(), "Green");
    EXPECT_EQ(Item->Value(), "Green");
    EXPECT_EQ(Validations, 0);
}

TEST_F(PickListFixture, AltUpAndF4ToggleTheList) {
    struct Case {
        int Key;
        Qt::KeyboardModifiers Mods;
        int Move; // a key that moves in the list
        const char* Taken;
    };
    // Both cases run on the same item, so the second starts from the Blue the first took. Alt+Up
    // opens, Down goes from Green to Blue, Alt+Up accepts. Then F4 opens, Home goes to Red, F4
    // accepts.
    const Case cases[] = {
        {Qt::Key_Up, Qt::AltModifier, Qt::Key_Down, "Blue"},
        {Qt::Key_F4, Qt::NoModifier, Qt::Key_Home, "Red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QKeySequence(QKeyCombination(c.Mods, Qt::Key(c.Key))).toString().toStdString());
        Host.Key(c.Key, c.Mods);
        EXPECT_TRUE(Edit()->ListShown()) << c.Key;
        Host.Key(c.Move);
        Host.Key(c.Key, c.Mods); // closing this way accepts
        EXPECT_FALSE(Edit()->ListShown()) << c.Key;
        EXPECT_EQ(Item->Value(), c.Taken);
    }
}

TEST_F(PickListFixture, ListClosesUnacceptedWhenTheEditorLosesItsPlace) {
    struct Case {
        const char* What;
        std::function<void()> Act;
    };
    const Case cases[] = {
        {"focus elsewhere", [&] { Host.Other->setFocus(); }},
        {"editor moved", [&] { Edit()->move(Edit()->pos() + QPoint(0, 3)); }},
        {"editor hidden", [&] { Host.Editor->HideEditor(); }},
    };
    // Each case first restores the focus and the in-place editor, since the previous case moved
    // the focus, moved the editor or hid it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Host.Editor->setFocus();
        Host.Goto(1, 1);
        Host.Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(Edit()->ListShown()) << c.What;
        Host.Key(Qt::Key_Down);
        c.Act();
        // Lets the focus, move and hide notifications arrive before the list state is checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(Edit()->ListShown()) << c.What;
        EXPECT_FALSE(List()->isVisible()) << c.What;
        // Down had moved the selection to Blue, so Green shows the list closed without taking it.
        EXPECT_EQ(Item->Value(), "Green") << c.What;
    }
}

// A left click at P in W: on an X server a real one (the server decides
// which window gets it), elsewhere sent to W.
void ClickAt(QWidget* W, QPoint P) {
    // With a real X server and xdotool, the click is made by the server and goes to whatever
    // window lies under the pointer, popup list included. The wait makes sure the cursor has
    // reached W's point first; elsewhere the click is sent straight to W.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && realpointer::HaveXdotool()) {
        realpointer::MoveTo(W, P);
        EXPECT_TRUE(realpointer::WaitFor([&] { return QCursor::pos() == W->mapToGlobal(P); }));
        EXPECT_TRUE(realpointer::Click());
        realpointer::Settle();
    } else {
        QTest::mouseClick(W, Qt::LeftButton, {}, P);
    }
}

TEST_F(PickListFixture, PressOutsideTheListClosesItUnaccepted) {
    // A control that takes no focus, so that only the press itself can
    // close the list.
    auto* Label = new QLabel(QStringLiteral("status"), Host.Window.get());
    // The minimum height gives the label a clickable area. processEvents lets the layout place it
    // before its rectangle is used as a target.
    Label->setMinimumHeight(24);
    Host.Window->layout()->addWidget(Label);
    QCoreApplication::processEvents();
    struct Case {
        const char* What;
        QWidget* Target;
        QPoint At;
    };
    // Three presses outside the list: another control, the editor's own text and the grid's title
    // row. Each must close the list with Green kept and nothing validated.
    const Case cases[] = {
        {"a label beside the grid", Label, Label->rect().center()},
        {"the editor's text", Edit(), TextPoint()},
        {"the title row", Host.Editor->viewport(), Host.Editor->CellRect(1, 0).center()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Host.Editor->setFocus();
        Host.Goto(1, 1);
        Host.Key(Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(Edit()->ListShown());
        Host.Key(Qt::Key_Down);
        ClickAt(c.Target, c.At);
        EXPECT_FALSE(Edit()->ListShown());
        EXPECT_FALSE(List()->isVisible());
        EXPECT_EQ(Item->Value(), "Green");
        EXPECT_EQ(Validations, 0);
    }
    // A press on the list itself keeps it open until the release picks.
    Host.Goto(1, 1);
    Host.Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(Edit()->ListShown());
    QTest::mousePress(List()->viewport(), Qt::LeftButton, {}, List()->ItemRect(0).center());
    EXPECT_TRUE(Edit()->ListShown());
    QTest::mouseRelease(List()->viewport(), Qt::LeftButton, {}, List()->ItemRect(0).center());
    EXPECT_FALSE(Edit()->ListShown());
    // Entry 0 is Red, so the release took the entry under it; no error message came with it.
    EXPECT_EQ(Item->Value(), "Red");
    EXPECT_TRUE(Host.Errors.empty());
}

// A read-only item still lets the list open and the selection move. Enter closes it without taking
// Blue or validating, and a double-click in the text does not step the value.
TEST_F(PickListFixture, ReadOnlyListCanBeBrowsedButTakesNothing) {
    Item->SetReadOnly(true);
    Host.Goto(1, 1);
    Host.Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Edit()->ListShown());
    Host.Key(Qt::Key_Down);
    Host.Key(Qt::Key_Return);
    EXPECT_FALSE(Edit()->ListShown());
    EXPECT_EQ(Item->Value(), "Green");
    EXPECT_EQ(Validations, 0);

    QTest::mouseDClick(Edit(), Qt::LeftButton, {}, TextPoint());
    EXPECT_EQ(Item->Value(), "Green");
    EXPECT_EQ(Edit()->Text(), "Green");
}

// A double-click steps the value to the next pick-list entry and wraps from the last to the first:
// Green goes to Blue, then Red, then Green. Purple is not in the list and goes to entry 0, Red,
// first.
TEST_F(PickListFixture, DoubleClickCyclesThroughTheList) {
    struct Case {
        QString Start;
        QStringList Expected;
    };
    const Case cases[] = {
        {"Green", {"Blue", "Red", "Green"}},
        {"Purple", {"Red", "Green"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Start.toStdString());
        // Goto and InvalidateEditor come after SetValue, so the stepping starts from c.Start.
        Item->SetValue(c.Start);
        Host.Goto(1, 1);
        Host.Editor->InvalidateEditor();
        for (const QString& expected : c.Expected) {
            QTest::mouseDClick(Edit(), Qt::LeftButton, {}, TextPoint());
            EXPECT_EQ(Edit()->Text(), expected) << c.Start.toStdString();
            EXPECT_EQ(Item->Value(), expected) << c.Start.toStdString();
        }
    }
    // Counted across all steps, this shows a double-click step is validated as an accepted value.
    EXPECT_GE(Validations, 1);
    EXPECT_TRUE(Host.Errors.empty());
}

// Once the grid has an OnDblClick handler, a double-click in the editor calls it once, and the
// value stays Green instead of stepping.
TEST_F(PickListFixture, DoubleClickRunsTheGridsHandlerInstead) {
    int clicks = 0;
    Host.Editor->OnDblClick = [&](TObject*) { ++clicks; };
    QTest::mouseDClick(Edit(), Qt::LeftButton, {}, TextPoint());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Item->Value(), "Green");
}

// The tick source is a counter the steps advance, so pauses are simulated, not waited. A 2000 ms
// pause still extends the search ("grx"), while 2001 ms starts a new one ("b"). A search without a
// match ("grx", "bR") keeps the previous selection. "r" finding "Red" shows matching ignores case.
TEST_F(PickListFixture, TypingSearchesTheOpenListAndPausesStartAnew) {
    std::uint32_t now = 100000;
    SetTickCountSource([&] { return now; });
    Host.Key(Qt::Key_Down, Qt::AltModifier);
    struct Step {
        char Ch;
        std::uint32_t Pause; // ms since the last character
        const char* Selected;
        const char* Search;
    };
    const Step steps[] = {
        {'g', 0, "Green", "g"},   {'r', 300, "Green", "gr"}, {'x', 2000, "Green", "grx"},
        {'b', 2001, "Blue", "b"}, {'R', 50, "Blue", "bR"},   {'r', 2500, "Red", "r"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "typed '" << s.Ch << "' after " << s.Pause << " ms");
        now += s.Pause;
        QTest::keyClick(Host.KeyTarget(), s.Ch);
        ASSERT_GE(List()->ItemIndex(), 0);
        EXPECT_EQ(List()->Items()->Get(List()->ItemIndex()), s.Selected) << s.Ch;
        EXPECT_EQ(List()->SearchText(), s.Search) << s.Ch;
    }
    // While the list is open, typed characters feed its search, not the editor's text.
    EXPECT_EQ(Edit()->Text(), "Green") << "typing goes to the list, not the text";
    Host.Key(Qt::Key_Backspace);
    EXPECT_TRUE(List()->SearchText().isEmpty());
}

// The clock never moves, so all 40 characters belong to one search, and the search text stops
// growing at MaxSearchLength.
TEST_F(PickListFixture, SearchTextStopsAt32Characters) {
    std::uint32_t now = 5000;
    SetTickCountSource([&] { return now; });
    Host.Key(Qt::Key_Down, Qt::AltModifier);
    QTest::keyClicks(Host.KeyTarget(), QString(40, QChar('z')));
    EXPECT_EQ(List()->SearchText().size(), TPopupListbox::MaxSearchLength);
}

// The press opens the list and keeps the button pressed while the mouse stays down.
TEST_F(PickListFixture, ButtonPressOpensAndDragIntoTheListPicks) {
    const QPoint button = Edit()->ButtonRect().center();
    QTest::mousePress(Edit(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(Edit()->ListShown());
    EXPECT_TRUE(Edit()->ButtonPressed());
    // Drag down into the third entry and release there.
    const QPoint inList = List()->viewport()->mapTo(List(), List()->ItemRect(2).center());
    const QPoint target = Edit()->mapFromGlobal(List()->mapToGlobal(inList));
    QTest::mouseMove(Edit(), target);
    // Moving into the list ends the button's tracking, and releasing there takes entry 2, Blue.
    EXPECT_FALSE(Edit()->ButtonTracking());
    QTest::mouseRelease(Edit(), Qt::LeftButton, {}, target);
    EXPECT_FALSE(Edit()->ListShown());
    EXPECT_EQ(Item->Value(), "Blue");
}

// A full click opens the list and leaves the button released. A second click on the button closes
// it, with the value still Green.
TEST_F(PickListFixture, PressOnTheButtonOfAnOpenListCloses) {
    const QPoint button = Edit()->ButtonRect().center();
    QTest::mouseClick(Edit(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(Edit()->ListShown());
    EXPECT_FALSE(Edit()->ButtonPressed());
    QTest::mouseClick(Edit(), Qt::LeftButton, {}, button);
    EXPECT_FALSE(Edit()->ListShown());
    EXPECT_EQ(Item->Value(), "Green");
}

// A click on entry 0 takes Red and validates exactly once.
TEST_F(PickListFixture, ClickOnAListEntryTakesIt) {
    Host.Key(Qt::Key_Down, Qt::AltModifier);
    const QPoint entry = List()->ItemRect(0).center();
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, entry);
    EXPECT_FALSE(Edit()->ListShown());
    EXPECT_EQ(Item->Value(), "Red");
    EXPECT_EQ(Validations, 1);
}

// --- List geometry -------------------------------------------------------------------

TEST(InplaceEditListGeometry, ListHeightFollowsDropDownRows) {
    // 20 entries show 8 rows, 3 show 3, and an empty list still gets 1 row. The expected height is
    // rows times ItemHeight plus 4 pixels.
    struct Case {
        int Entries;
        int Rows;
    };
    for (Case c : {Case{20, 8}, Case{3, 3}, Case{0, 1}}) {
        SCOPED_TRACE(::testing::Message() << c.Entries << " entries");
        TEditorHost host;
        TLxItemProp* item = host.Add("Name", "");
        item->SetEditStyle(TEditStyle::esPickList);
        // The grid's OnGetPickList fills the list with c.Entries entries; the item's own PickList
        // stays empty.
        host.Editor->OnGetPickList = [&](TObject*, const QString&, TStrings* Values) {
            for (int i = 0; i < c.Entries; ++i)
                Values->Add(QString("Entry %1").arg(i));
        };
        host.Goto(1, 1);
        host.Key(Qt::Key_Down, Qt::AltModifier);
        TPopupListbox* list = host.Inplace()->OwnList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Count(), c.Entries);
        EXPECT_EQ(list->height(), c.Rows * list->ItemHeight() + 4) << c.Entries;
        // The list is at least as wide as the editor. When there are entries, its client width
        // plus one pixel covers the widest one.
        EXPECT_GE(list->width(), host.Inplace()->width());
        EXPECT_GE(list->ClientWidth() + 1, c.Entries ? list->MaxItemWidth() : 0);
    }
}

// The window is only 80 pixels high, so it fits near either edge of the work area. Near the top
// the list must open below the editor; near the bottom, above it.
TEST(InplaceEditListGeometry, ListOpensUpwardsNearTheScreenBottom) {
    TEditorHost host(QSize(300, 80));
    TLxItemProp* item = host.Add("Name", "b");
    item->PickList()->AddStrings(QStringList{"a", "b", "c", "d"});
    const QRect screen = ScreenWorkAreaAt(host.Window->geometry().center());
    struct Case {
        int WindowTop;
        bool Upwards;
    };
    for (Case c : {Case{screen.top() + 20, false}, Case{screen.bottom() - 70, true}}) {
        SCOPED_TRACE(c.Upwards ? "window near the screen bottom" : "window near the screen top");
        const QPoint target(screen.left() + 20, c.WindowTop);
        host.Window->move(target);
        // A window manager moves the window a little later, and the news of
        // an earlier move may still come in after this one: the list must
        // open, and the editor be measured, where the window has settled.
        for (int tries = 0; tries < 10; ++tries) {
            (void)QTest::qWaitFor([&] { return host.Window->pos() == target; }, 1000);
            QTest::qWait(100);
            if (host.Window->pos() == target) break;
        }
        // Activation comes before Goto, so the key presses reach an active window.
        host.Window->activateWindow();
        (void)QTest::qWaitForWindowActive(host.Window.get());
        host.Goto(1, 1);
        host.Key(Qt::Key_Down, Qt::AltModifier);
        TPopupListbox* list = host.Inplace()->OwnList();
        const QPoint editTop = host.Inplace()->mapToGlobal(QPoint(0, 0));
        // Opening upwards, the list's bottom edge meets the editor's top. Opening downwards, its
        // top sits right below the editor.
        if (c.Upwards)
            EXPECT_EQ(list->geometry().bottom() + 1, editTop.y());
        else
            EXPECT_EQ(list->geometry().top(), editTop.y() + host.Inplace()->height());
        // Closes the list so the next case opens it afresh.
        host.Key(Qt::Key_Escape);
    }
}

// --- Ellipsis button ------------------------------------------------------------------

struct EllipsisFixture : ::testing::Test {
    TEditorHost Host;
    TLxItemProp* Item = nullptr;
    // Records the sender of each OnEditButtonClick call, so a test checks both how many clicks ran
    // and for which object.
    std::vector<TObject*> Clicks;

    void SetUp() override {
        Item = Host.Add("File", "a.txt");
        Item->SetEditStyle(TEditStyle::esEllipsis);
        Host.Editor->OnEditButtonClick = [this](TObject* Sender) { Clicks.push_back(Sender); };
        Host.Goto(1, 1);
        ASSERT_EQ(Host.Inplace()->CellEditStyle(), TEditStyle::esEllipsis);
    }
    TLxInplaceEditList* Edit() const { return Host.Inplace(); }
};

// One click runs the grid's handler once with the current item as sender, and the button is
// released afterwards.
TEST_F(EllipsisFixture, ClickOnTheButtonRunsTheHandlerOnce) {
    QTest::mouseClick(Edit(), Qt::LeftButton, {}, Edit()->ButtonRect().center());
    ASSERT_EQ(Clicks.size(), 1u);
    EXPECT_EQ(Clicks[0], Item) << "the sender is the current item";
    EXPECT_FALSE(Edit()->ButtonPressed());
}

// Moving off the button while held releases it, so the release runs no handler and tracking ends.
TEST_F(EllipsisFixture, PressMoveOffReleaseRunsNothing) {
    const QPoint button = Edit()->ButtonRect().center();
    QTest::mousePress(Edit(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(Edit()->ButtonPressed());
    QTest::mouseMove(Edit(), QPoint(3, 3));
    EXPECT_FALSE(Edit()->ButtonPressed());
    QTest::mouseRelease(Edit(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(Clicks.empty());
    EXPECT_FALSE(Edit()->ButtonTracking());
}

TEST_F(EllipsisFixture, DoubleClickInTheTextAndCtrlEnterClickTheButton) {
    QTest::mouseDClick(Edit(), Qt::LeftButton, {}, QPoint(4, Edit()->height() / 2));
    EXPECT_EQ(Clicks.size(), 1u);
    Host.Key(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Clicks.size(), 2u);
    Host.Key(Qt::Key_Return);
    EXPECT_EQ(Clicks.size(), 2u) << "plain Enter only validates";
}

// An item's own OnEditButtonClick is called instead of the grid's, not as well as it.
TEST_F(EllipsisFixture, ItemHandlerTakesPrecedence) {
    std::vector<TObject*> itemClicks;
    Item->SetOnEditButtonClick([&](TObject* Sender) { itemClicks.push_back(Sender); });
    QTest::mouseClick(Edit(), Qt::LeftButton, {}, Edit()->ButtonRect().center());
    EXPECT_TRUE(Clicks.empty());
    ASSERT_EQ(itemClicks.size(), 1u);
    EXPECT_EQ(itemClicks[0], Item);
}

// The right text margin comes within two pixels of the button width, keeping text out from under
// the button. The button is as wide as a vertical scroll bar and fills the full height at the
// right edge.
TEST_F(EllipsisFixture, TextStaysLeftOfTheButton) {
    const QMargins m = Edit()->textMargins();
    EXPECT_GE(m.right() + 2, Edit()->ButtonWidth() - 1);
    EXPECT_EQ(Edit()->ButtonWidth(), VerticalScrollBarWidth());
    EXPECT_EQ(Edit()->ButtonRect(), QRect(Edit()->width() - Edit()->ButtonWidth(), 0,
                                          Edit()->ButtonWidth(), Edit()->height()));
}

// --- Regular-expression masks --------------------------------------------------------

TEST(InplaceEditListExpression, EnterChecksTheTextAgainstThePattern) {
    struct Case {
        const char* Pattern;
        const char* Typed;
        bool Rejected;
        const char* After; // editor text and value afterwards
    };
    // An anchored pattern must match the whole text, so "12a" fails. An unanchored one matches
    // anywhere, so "ab1c" passes and "abc" fails, and an empty pattern passes everything. A
    // rejected text leaves text and value one character short: "12a" gives "12", "abc" gives "ab".
    const Case cases[] = {
        {"^[0-9]+$", "12a", true, "12"},     {"^[0-9]+$", "123", false, "123"},
        {"[0-9]", "ab1c", false, "ab1c"},    {"[0-9]", "abc", true, "ab"},
        {"", "any text", false, "any text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("pattern \"") + c.Pattern + "\", typed \"" + c.Typed + "\"");
        TEditorHost host;
        TLxItemProp* item = host.Add("Port", "");
        item->SetEditMask(c.Pattern);
        item->SetExpressionMask(true);
        host.Goto(1, 1);
        // The pattern is kept out of the input mask, so typing is not restricted and only the
        // check applies.
        EXPECT_EQ(host.Inplace()->EditMask(), "") << "a pattern is not an input mask";
        host.Type(c.Typed);
        host.Key(Qt::Key_Return);
        // A rejection reports the typed text in this message; an accepted text reports nothing, so
        // the expected string is empty.
        const QString expected =
            c.Rejected ? QString("\"%1\" is not a valid property value").arg(c.Typed) : QString();
        EXPECT_EQ(host.LastError(), expected) << c.Pattern << " " << c.Typed;
        EXPECT_EQ(host.Inplace()->Text(), c.After) << c.Pattern << " " << c.Typed;
        EXPECT_EQ(item->Value(), c.After) << c.Pattern << " " << c.Typed;
    }
}

TEST(InplaceEditListExpression, NavigationKeysCheckBeforeTheyMove) {
    struct Case {
        int Key;
        Qt::KeyboardModifiers Mods;
    };
    const Case cases[] = {
        {Qt::Key_Down, Qt::NoModifier},   {Qt::Key_Up, Qt::NoModifier},
        {Qt::Key_Tab, Qt::NoModifier},    {Qt::Key_PageDown, Qt::NoModifier},
        {Qt::Key_PageUp, Qt::NoModifier}, {Qt::Key_Insert, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QKeySequence(QKeyCombination(c.Mods, Qt::Key(c.Key))).toString().toStdString());
        TEditorHost host;
        // goTabs makes Tab a grid navigation key, so it is checked like the others.
        host.Editor->SetOptions(host.Editor->Options().With(TGridOption::goTabs));
        host.Add("A", "1");
        TLxItemProp* item = host.Add("Port", "");
        host.Add("C", "3");
        item->SetEditMask("^[0-9]+$");
        item->SetExpressionMask(true);
        // Port is row 2, between A and C, so every key has somewhere to move to.
        host.Goto(1, 2);
        host.Type("4x");
        host.Key(c.Key, c.Mods);
        EXPECT_EQ(host.LastError(), "\"4x\" is not a valid property value") << c.Key;
        EXPECT_EQ(host.Editor->Row(), 2) << c.Key;
        EXPECT_EQ(host.Editor->Col(), 1) << c.Key;
        // The check keeps every key from leaving the cell. Row and column stay, and the value
        // keeps "4", the text before the rejected "x".
        EXPECT_EQ(item->Value(), "4") << c.Key;
    }
}

// Retyping a valid value updates the item at once. Escape then brings back 80, the value the cell
// had when entered, with no error.
TEST(InplaceEditListExpression, EscapeRevertsAValidTextAndRefusesAnInvalidOne) {
    TEditorHost host;
    TLxItemProp* item = host.Add("Port", "80");
    item->SetEditMask("^[0-9]+$");
    item->SetExpressionMask(true);
    host.Goto(1, 1);
    host.Retype("8080");
    EXPECT_EQ(item->Value(), "8080");
    host.Key(Qt::Key_Escape);
    EXPECT_TRUE(host.Errors.empty());
    EXPECT_EQ(host.Inplace()->Text(), "80");
    EXPECT_EQ(item->Value(), "80");

    // Moves the cursor after "80" without selecting, so the typed "x" appends and gives "80x".
    host.Inplace()->end(false);
    host.Type("x");
    host.Key(Qt::Key_Escape);
    // With an invalid text, Escape reports it, and text and value stay 80.
    EXPECT_EQ(host.LastError(), "\"80x\" is not a valid property value");
    EXPECT_EQ(host.Inplace()->Text(), "80");
    EXPECT_EQ(item->Value(), "80");
}

// "(12" does not compile. Moving onto its row reports the pattern's error, yet the move still
// happens. Typing and leaving the row afterwards raises nothing, so a broken pattern checks
// nothing.
TEST(InplaceEditListExpression, BrokenPatternRaisesOnLoadAndChecksNothing) {
    TEditorHost host;
    host.Add("A", "1");
    TLxItemProp* broken = host.Add("B", "2");
    broken->SetEditMask("(12");
    broken->SetExpressionMask(true);
    host.Goto(1, 1);
    host.Key(Qt::Key_Down);
    EXPECT_EQ(host.LastError(), "Missing Close Parentheses");
    EXPECT_EQ(host.Editor->Row(), 2);
    host.Errors.clear();
    host.Type("x");
    host.Key(Qt::Key_Up);
    EXPECT_TRUE(host.Errors.empty()) << host.LastError().toStdString();
    EXPECT_EQ(host.Editor->Row(), 1);
}

} // namespace
