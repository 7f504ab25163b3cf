// Undo and redo of the user's changes in the item list editor: edited
// cells, renames, added and deleted rows, in sorted collections and with
// categories; what is not recorded; clearing and the clean state.
#include "ComponentTestUtil.h"
#include "EditorTestHost.h"

#include "itemlisteditor/LxItemUndo.h"
#include "itemlisteditor/model/LxLayoutDocument.h"

#include <QAction>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

using enum TILEPropOption;

// Everything the model keeps for an item and its subtree, one line per item.
std::string Dump(const TLxItemProp* Item) {
    // Walks the subtree depth first with an explicit stack of item and depth pairs, so the walk
    // needs no recursion. It writes three indented lines per item: first the name, values, hint
    // and flags, then the editing settings, then both fonts and whether the three handlers are
    // set. Two dumps are therefore equal only if every one of these properties came back.
    QStringList lines;
    std::vector<std::pair<const TLxItemProp*, int>> stack{{Item, 0}};
    const auto font = [](const TFont* F) {
        return QStringLiteral("%1/%2/%3/%4")
            .arg(F->Name())
            .arg(F->Size())
            .arg(F->Style().ToInt())
            .arg(F->Color().ToQColor().name());
    };
    while (!stack.empty()) {
        auto [item, depth] = stack.back();
        stack.pop_back();
        auto* i = const_cast<TLxItemProp*>(item);
        // The depth indents each item by two spaces a level. Multi-line values are joined with '|'
        // so that each item keeps to its own lines.
        lines << QStringLiteral("%1%2=%3 hint=%4 ro=%5 en=%6 vis=%7 cat=%8 def=%9")
                     .arg(QString(depth * 2, QLatin1Char(' ')), i->Name(),
                          i->Values()->Lines().join(QLatin1Char('|')), i->Hint())
                     .arg(i->ReadOnly())
                     .arg(i->Enabled())
                     .arg(i->Visible())
                     .arg(i->Category())
                     .arg(i->DefaultCategory())
              << QStringLiteral("   style=%1 mask=%2 expr=%3 pick=%4 tag=%5 exp=%6")
                     .arg(int(i->EditStyle()))
                     .arg(i->EditMask())
                     .arg(i->ExpressionMask())
                     .arg(i->HasPickList() ? i->PickList()->Text() : QString())
                     .arg(i->Tag())
                     .arg(i->Expanded())
              << QStringLiteral("   font=%1 pf=%2 vfont=%3 pvf=%4 events=%5%6%7")
                     .arg(font(i->Font()))
                     .arg(i->ParentFont())
                     .arg(font(i->ValueFont()))
                     .arg(i->ParentValueFont())
                     .arg(bool(i->OnValidate()))
                     .arg(bool(i->OnGetPickList()))
                     .arg(bool(i->OnEditButtonClick()));
        // Children are pushed last to first, so the first child is popped next and the output is
        // in pre-order. For children A, B, C the pushes are C, B, A and A comes out first.
        for (int c = i->ItemCount() - 1; c >= 0; --c)
            stack.emplace_back(i->Items()->Items(c), depth + 1);
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The editor's whole text, which most tests compare before and after an undo or redo.
std::string Lines(const TLxCustomItemListEditor& E) {
    return E.Strings()->Text().toStdString();
}

// Names of the top-level items in their order.
std::string TopNames(const TLxCustomItemListEditor& E) {
    QStringList names;
    for (int i = 0; i < E.Items()->Count(); ++i)
        names << E.Items()->Items(i)->Name();
    return names.join(QLatin1Char(' ')).toStdString();
}

// Each test gets a fresh host and a fresh undo recorder attached to the host's editor.
struct UndoFixture : ::testing::Test {
    TEditorHost Host;
    // Host is declared before Undo, so it is constructed first and Host.Editor already exists when
    // the recorder is built.
    TLxItemUndo Undo{Host.Editor};
    QUndoStack* Stack() { return Undo.Stack(); }
    TLxItemListEditor* Editor() { return Host.Editor; }

    // Editing, adding and deleting are all allowed, so the tests can insert and delete rows with
    // keys.
    void SetUp() override { Editor()->SetPropertyOptions({propEdit, propAdd, propDelete}); }
    // The grid row of Item, for Goto.
    int RowOf(const TLxItemProp* Item) { return Item->RowIndex() + Editor()->FixedRows(); }
    // Goes to the cell, replaces its whole text and commits with Return, which makes one complete
    // step.
    void Edit(TLxItemProp* Item, int Column, const QString& Text) {
        Host.Goto(Column, RowOf(Item));
        Host.Retype(Text);
        Host.Key(Qt::Key_Return);
    }
};

// --- Edited cells ------------------------------------------------------------------------

TEST_F(UndoFixture, TypingInOneCellIsOneStep) {
    // Without Return the cell stays open. All the keystrokes still fold into a single step, and
    // undoing it also refreshes the open in-place editor.
    TLxItemProp* item = Host.Add("Key", "old");
    Host.Goto(1, 1);
    Host.Retype("a longer new value");
    ASSERT_EQ(item->Value(), "a longer new value");
    EXPECT_EQ(Stack()->count(), 1) << "one step for all the keys";
    Stack()->undo();
    EXPECT_EQ(item->Value(), "old");
    EXPECT_EQ(Host.Inplace()->Text(), "old") << "the editor shows the restored text";
    Stack()->redo();
    EXPECT_EQ(item->Value(), "a longer new value");
    EXPECT_TRUE(Host.Errors.empty()) << Host.LastError().toStdString();
}

// A step ends either on Enter or on leaving the cell, here Down to the other row and back again.
// Typing after that starts a new step.
TEST_F(UndoFixture, EnterAndLeavingTheCellEndTheStep) {
    struct Case {
        const char* What;
        int Key;
    };
    const Case cases[] = {{"Enter", Qt::Key_Return}, {"Down and back", Qt::Key_Down}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Undo.Clear();
        Editor()->Items()->Clear();
        TLxItemProp* item = Host.Add("Key", "");
        // The second row gives the Down key somewhere to go.
        Host.Add("Other", "x");
        Host.Goto(1, 1);
        Host.Type("ab");
        Host.Key(c.Key);
        if (c.Key == Qt::Key_Down) Host.Goto(1, 1);
        // Puts the caret after "ab" so that "c" is appended to it.
        Host.Inplace()->end(false);
        Host.Type("c");
        ASSERT_EQ(item->Value(), "abc");
        // "ab" and "c" are separate steps, so undo goes "abc" to "ab" and then to "".
        EXPECT_EQ(Stack()->count(), 2);
        Stack()->undo();
        EXPECT_EQ(item->Value(), "ab");
        Stack()->undo();
        EXPECT_EQ(item->Value(), "");
    }
}

// "xy" and two Backspaces bring the text back to "v", which leaves nothing to record. Escape then
// drops the typed "z", which is not recorded either.
TEST_F(UndoFixture, TypingBackToTheOldTextOrEscapeLeavesNoStep) {
    TLxItemProp* item = Host.Add("Key", "v");
    Host.Goto(1, 1);
    Host.Inplace()->end(false);
    Host.Type("xy");
    Host.Key(Qt::Key_Backspace);
    Host.Key(Qt::Key_Backspace);
    EXPECT_EQ(Stack()->count(), 0);
    Host.Type("z");
    Host.Key(Qt::Key_Escape);
    EXPECT_EQ(item->Value(), "v");
    EXPECT_EQ(Stack()->count(), 0);
}

// Alt+Down opens the pick list. Down moves from Green to Blue, and Home later picks Red, the first
// entry. Each choice committed with Return is its own step.
TEST_F(UndoFixture, PickListChoiceIsOneStep) {
    TLxItemProp* item = Host.Add("Colour", "Green");
    item->PickList()->AddStrings(QStringList{"Red", "Green", "Blue"});
    Host.Goto(1, 1);
    Host.Key(Qt::Key_Down, Qt::AltModifier);
    Host.Key(Qt::Key_Down);
    Host.Key(Qt::Key_Return);
    ASSERT_EQ(item->Value(), "Blue");
    Host.Key(Qt::Key_Down, Qt::AltModifier);
    Host.Key(Qt::Key_Home);
    Host.Key(Qt::Key_Return);
    ASSERT_EQ(item->Value(), "Red");
    EXPECT_EQ(Stack()->count(), 2);
    Stack()->undo();
    EXPECT_EQ(item->Value(), "Blue");
    Stack()->undo();
    EXPECT_EQ(item->Value(), "Green");
    Stack()->redo();
    EXPECT_EQ(item->Value(), "Blue");
}

// Ctrl+Return runs the ellipsis handler, which sets the value from code. This is still recorded as
// one step, unlike the code-only changes tested further down. Undo also leaves the cursor on the
// item's row.
TEST_F(UndoFixture, EllipsisResultIsOneStep) {
    TLxItemProp* item = Host.Add("Folder", "~/a");
    item->SetEditStyle(TEditStyle::esEllipsis);
    item->SetOnEditButtonClick([item](TObject*) { item->SetValue("/chosen"); });
    Host.Goto(1, 1);
    Host.Key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(item->Value(), "/chosen");
    EXPECT_EQ(Stack()->count(), 1);
    Stack()->undo();
    EXPECT_EQ(item->Value(), "~/a");
    EXPECT_EQ(Editor()->Row(), 1);
}

// An edit in the name column is recorded with the undo text "Rename".
TEST_F(UndoFixture, RenameUndoAndRedo) {
    TLxItemProp* item = Host.Add("Old", "v");
    Edit(item, 0, "New");
    ASSERT_EQ(item->Name(), "New");
    ASSERT_EQ(Stack()->count(), 1);
    EXPECT_EQ(Stack()->undoText(), "Rename");
    Stack()->undo();
    EXPECT_EQ(item->Name(), "Old");
    Stack()->redo();
    EXPECT_EQ(item->Name(), "New");
}

// --- Rows ------------------------------------------------------------------------------------

TEST_F(UndoFixture, AddedRowGoesAndComesBack) {
    // The cursor goes to B's row, where Insert puts the new row, so it lands at index 1 between A
    // and B.
    Host.Add("A", "1");
    Host.Add("B", "2");
    const std::string before = Lines(*Editor());
    Host.Goto(1, 2);
    Host.Key(Qt::Key_Insert);
    ASSERT_EQ(Editor()->Items()->Count(), 3);
    Host.Type("3");
    Host.Key(Qt::Key_Return);
    const std::string after = Lines(*Editor());
    // Inserting the row and typing its value are two separate steps, so the test undoes twice and
    // redoes twice.
    EXPECT_EQ(Stack()->count(), 2) << "the row and its value";
    Stack()->undo();
    Stack()->undo();
    EXPECT_EQ(Lines(*Editor()), before);
    EXPECT_EQ(Editor()->Items()->Count(), 2);
    Stack()->redo();
    Stack()->redo();
    EXPECT_EQ(Lines(*Editor()), after);
    EXPECT_EQ(Editor()->Items()->Items(1)->Value(), "3") << "at the same place";
}

// Escape on a freshly inserted blank row removes the row, and neither the insert nor its removal
// stays on the stack.
TEST_F(UndoFixture, EscapeOnANewBlankRowLeavesNoStep) {
    Host.Add("A", "1");
    Host.Goto(1, 1);
    Host.Key(Qt::Key_Insert);
    ASSERT_EQ(Editor()->Items()->Count(), 2);
    Host.Key(Qt::Key_Escape);
    ASSERT_EQ(Editor()->Items()->Count(), 1);
    EXPECT_EQ(Stack()->count(), 0);
}

// Builds a subtree in which almost every property differs from its default. The dump then shows
// any property that a delete and undo round trip loses.
TEST_F(UndoFixture, DeletedSubtreeComesBackWhole) {
    TILEDisplayOptions options = Editor()->DisplayOptions();
    Editor()->SetDisplayOptions(options.Include(TILEDisplayOption::doShowReadOnly));
    // Top is added between First and Last, so an undo must put it back at index 1 and not at the
    // end.
    lxtest::AddPath(*Editor(), "First", "0");
    TLxItemProp* top = lxtest::AddPath(*Editor(), "Top", "t");
    lxtest::AddPath(*Editor(), "Last", "9");
    TLxItemProp* a = lxtest::AddPath(*Editor(), "Top.A", "a");
    TLxItemProp* b = lxtest::AddPath(*Editor(), "Top.A.B", "b");
    TLxItemProp* c = lxtest::AddPath(*Editor(), "Top.A.B.C", "c");
    TLxItemProp* d = lxtest::AddPath(*Editor(), "Top.D", "d");
    top->SetHint("hint of top");
    top->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    a->ValueFont()->SetColor(QColor(Qt::red));
    a->PickList()->AddStrings(QStringList{"x", "y"});
    a->SetTag(42);
    b->SetEnabled(false);
    b->SetEditMask("999");
    c->SetReadOnly(true);
    c->SetVisible(false);
    d->SetExpressionMask(true);
    d->SetEditMask("[a-z]+");
    d->SetOnValidate([](TObject*, TLxItemProp*, int) {});
    // Expanded state is part of the dump, so both levels are expanded before the snapshot is
    // taken.
    top->Expand();
    a->Expand();
    const std::string before = Dump(top);
    const std::string lines = Lines(*Editor());

    Host.Goto(1, RowOf(top));
    // Ctrl+Delete removes Top with all its descendants as a single step.
    Host.Key(Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(Editor()->Items()->Count(), 2);
    ASSERT_EQ(Stack()->count(), 1);
    // Two rounds check that a redo followed by another undo still restores everything, not only
    // the first undo.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Stack()->undo();
        ASSERT_EQ(Editor()->Items()->Count(), 3);
        // The restored item is at its old place, index 1, and becomes the current item.
        TLxItemProp* back = Editor()->Items()->Items(1);
        EXPECT_EQ(Dump(back), before);
        EXPECT_EQ(Lines(*Editor()), lines);
        EXPECT_EQ(Editor()->CurrentItem(), back);
        Stack()->redo();
        EXPECT_EQ(Editor()->Items()->Count(), 2);
        EXPECT_EQ(lxtest::VisibleNames(*Editor()), "First Last");
    }
    EXPECT_TRUE(Host.Errors.empty()) << Host.LastError().toStdString();
}

TEST(ItemUndo, DraggedRowGoesBack) {
    // The using-declaration makes the protected RowMoved callable from the test.
    struct TMovable : TLxItemListEditor {
        using TLxItemListEditor::RowMoved;
    } editor;
    TLxItemUndo undo(&editor);
    editor.Strings()->SetText("a=1\r\nb=2\r\nc=3\r\nd=4\r\n");
    // Moving row 0 to 2 exchanges a and c, as the assert shows, and is recorded as one step.
    editor.RowMoved(0, 2);
    const std::string moved = Lines(editor);
    ASSERT_EQ(moved, "c=3\r\nb=2\r\na=1\r\nd=4\r\n");
    ASSERT_EQ(undo.Stack()->count(), 1);
    undo.Stack()->undo();
    EXPECT_EQ(Lines(editor), "a=1\r\nb=2\r\nc=3\r\nd=4\r\n");
    undo.Stack()->redo();
    EXPECT_EQ(Lines(editor), moved);
}

// --- Order and categories ------------------------------------------------------------------

TEST_F(UndoFixture, SortedCollectionRenameGoesBackToItsPlace) {
    Editor()->SetSorted(true);
    for (const char* name : {"b", "d", "f"})
        Host.Add(name, name);
    TLxItemProp* d = Editor()->Items()->Items(1);
    Edit(d, 0, "z");
    ASSERT_EQ(TopNames(*Editor()), "b f z");
    Host.Goto(1, RowOf(Editor()->Items()->Items(0)));
    // Inserts at the first item's row and types "a", so the session also holds a row insert and
    // its value.
    Host.Key(Qt::Key_Insert);
    Host.Type("a");
    Host.Key(Qt::Key_Return);
    const std::string after = Lines(*Editor());
    while (Stack()->canUndo())
        Stack()->undo();
    EXPECT_EQ(TopNames(*Editor()), "b d f");
    EXPECT_EQ(lxtest::VisibleNames(*Editor()), "b d f");
    EXPECT_EQ(Editor()->CurrentItem(), d) << "the undone row is current";
    while (Stack()->canRedo())
        Stack()->redo();
    EXPECT_EQ(Lines(*Editor()), after);
}

// The category list sends Width to General and Colour to Look. Renaming Width to Colour moves the
// item under Look, a category that does not exist yet, so one top-level item is added.
TEST_F(UndoFixture, RenameIntoANewCategoryIsUndoneWithTheCategory) {
    Editor()->SetArrangeByCategory(true);
    TLxItemProps* top = Editor()->Items();
    top->Categories()->Add("Width=General");
    top->Categories()->Add("Colour=Look");
    TLxItemProp* general = top->AddCategory("General");
    TLxItemProp* item = general->Items()->Add();
    item->SetName("Width");
    item->SetValue("800");
    Editor()->FullExpand();
    ASSERT_EQ(item->ParentItem(), general);
    const std::string before = Dump(general) + Lines(*Editor());
    const int categories = top->Count();

    // The new name arrives at once, as a paste brings it.
    Host.Goto(0, RowOf(item));
    // Select-all followed by a single insert replaces the name in one change rather than letter by
    // letter.
    Host.Inplace()->selectAll();
    Host.Inplace()->insert("Colour");
    Host.Key(Qt::Key_Return);
    ASSERT_EQ(top->Count(), categories + 1) << "the new name made its category";
    ASSERT_EQ(item->ParentItem()->Name(), "Look");
    const std::string after = Lines(*Editor());
    // Undo must remove the category the rename created and put the item back under General.
    Stack()->undo();
    EXPECT_EQ(top->Count(), categories);
    EXPECT_EQ(item->ParentItem(), general);
    EXPECT_EQ(Dump(general) + Lines(*Editor()), before);
    Stack()->redo();
    EXPECT_EQ(Lines(*Editor()), after);
    EXPECT_EQ(item->ParentItem()->Name(), "Look");
}

// --- A whole session -----------------------------------------------------------------------

TEST_F(UndoFixture, UndoToTheStartAndRedoToTheEnd) {
    Editor()->Strings()->SetText("A=1\r\nA.x=2\r\nB=3\r\nC=4\r\n");
    Editor()->FullExpand();
    const std::string start = Lines(*Editor());
    Edit(Editor()->Items()->Items(1), 1, "three");
    Edit(Editor()->Items()->Items(0), 0, "Alpha");
    Host.Goto(1, RowOf(Editor()->Items()->Items(2)));
    Host.Key(Qt::Key_Insert);
    Host.Type("new");
    Host.Key(Qt::Key_Return);
    Host.Goto(1, RowOf(Editor()->Items()->Items(0)));
    Host.Key(Qt::Key_Delete, Qt::ControlModifier);
    Edit(Editor()->Items()->Items(0), 1, "33");
    const std::string end = Lines(*Editor());
    ASSERT_NE(end, start);
    ASSERT_EQ(Stack()->count(), 6);
    // A second full round checks that undoing and redoing everything neither changes the text nor
    // adds steps.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        while (Stack()->canUndo())
            Stack()->undo();
        EXPECT_EQ(Lines(*Editor()), start);
        while (Stack()->canRedo())
            Stack()->redo();
        EXPECT_EQ(Lines(*Editor()), end);
    }
    EXPECT_EQ(Stack()->count(), 6);
    EXPECT_TRUE(Host.Errors.empty()) << Host.LastError().toStdString();
}

// --- What is not recorded, clearing, clean state --------------------------------------------

TEST_F(UndoFixture, ProgrammaticChangesAreNotRecorded) {
    TLxItemProp* item = Host.Add("Key", "v");
    item->SetValue("from code");
    item->SetName("Renamed");
    item->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    EXPECT_EQ(Stack()->count(), 0);
    Edit(item, 1, "typed");
    item->SetValue("code again");
    EXPECT_EQ(Stack()->count(), 1);
}

// Each case checks one way of loading or clearing. Every one of them must empty the history and
// leave the stack clean.
TEST_F(UndoFixture, LoadingClearsTheHistory) {
    struct Case {
        const char* What;
        std::function<void(TLxItemListEditor*)> Load;
    };
    const Case cases[] = {
        {"SetText", [](TLxItemListEditor* E) { E->Strings()->SetText("X=1\r\n"); }},
        {"SetStrings",
         [](TLxItemListEditor* E) {
             TStringList lines;
             lines.Add("Y=2");
             E->SetStrings(&lines);
         }},
        {"keep-layout load",
         [](TLxItemListEditor* E) {
             TLxLayoutDocument doc(E);
             doc.LoadFromBytes("[S]\nZ = 3\n");
         }},
        {"Clear", [](TLxItemListEditor* E) { E->Items()->Clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // SetText is itself a load, so every case starts with an empty history before its two
        // edits.
        Editor()->Strings()->SetText("Key=v\r\n");
        Edit(Editor()->Items()->Items(0), 1, "edited");
        // Marking the stack clean between the two edits makes it dirty again afterwards, so
        // clearing it has a visible effect to check.
        Stack()->setClean();
        Edit(Editor()->Items()->Items(0), 1, "again");
        ASSERT_EQ(Stack()->count(), 2);
        ASSERT_FALSE(Stack()->isClean());
        c.Load(Editor());
        EXPECT_EQ(Stack()->count(), 0);
        EXPECT_TRUE(Stack()->isClean());
    }
}

// Follows the state through each call: the first edit makes it dirty, setClean makes it clean,
// "later" makes it dirty, one undo returns to clean and a second undo makes it dirty again. That
// gives false, true, false, true, false.
TEST_F(UndoFixture, UndoBackToTheSavedStepIsClean) {
    TLxItemProp* item = Host.Add("Key", "v");
    std::vector<bool> cleanChanges;
    // The receiver bounds the lifetime of the connection, so the lambda is not called once the
    // test has returned.
    QObject receiver;
    QObject::connect(Stack(), &QUndoStack::cleanChanged, &receiver,
                     [&](bool Clean) { cleanChanges.push_back(Clean); });
    Edit(item, 1, "saved");
    Stack()->setClean();
    Edit(item, 1, "later");
    EXPECT_FALSE(Stack()->isClean());
    Stack()->undo();
    EXPECT_TRUE(Stack()->isClean());
    EXPECT_EQ(item->Value(), "saved");
    Stack()->undo();
    EXPECT_FALSE(Stack()->isClean());
    EXPECT_EQ(cleanChanges, (std::vector<bool>{false, true, false, true, false}));
}

// Saving in the middle of typing splits the step. "ab" becomes the clean state and "c" is a new
// step that can be undone back to it.
TEST_F(UndoFixture, TypingAfterSavingInTheSameCellIsANewStep) {
    TLxItemProp* item = Host.Add("Key", "");
    Host.Goto(1, 1);
    Host.Type("ab");
    Stack()->setClean();
    Host.Type("c");
    EXPECT_FALSE(Stack()->isClean());
    Stack()->undo();
    EXPECT_EQ(item->Value(), "ab");
    EXPECT_TRUE(Stack()->isClean());
}

// --- The file's layout -------------------------------------------------------------------------

TEST_F(UndoFixture, UndoneValueEditRestoresTheLineInKeepLayoutMode) {
    // The spacing around "Width" and the comment line must come back byte for byte after an undo.
    const QByteArray file = "; settings\r\n[Main]\r\n  Width =  800   \r\nHeight=600\r\n";
    TLxLayoutDocument doc(Editor());
    doc.LoadFromBytes(file);
    Editor()->FullExpand();
    TLxItemProp* width = Editor()->Items()->FindByPath("[Main].Width");
    ASSERT_NE(width, nullptr);
    Edit(width, 1, "1024");
    ASSERT_NE(doc.SaveToBytes(), file);
    const QByteArray edited = doc.SaveToBytes();
    Stack()->undo();
    EXPECT_EQ(doc.SaveToBytes(), file);
    Stack()->redo();
    EXPECT_EQ(doc.SaveToBytes(), edited);
}

TEST_F(UndoFixture, UndoneDeletionRestoresTheLinesInKeepLayoutMode) {
    // Two cases: deleting the whole [Main] section, and deleting only its Width key.
    const QByteArray file =
        "; settings\r\n[Main]\r\n  Width =  800   \r\n# note\r\nHeight=600\r\n[Other]\r\nX=1\r\n";
    struct Case {
        const char* What;
        const char* Path;
        QByteArray Deleted;
    };
    // In the expected output the comment lines "; settings" and "# note" survive even when the
    // section itself is deleted.
    const Case cases[] = {
        {"a section with its keys", "[Main]", "; settings\r\n# note\r\n[Other]\r\nX=1\r\n"},
        {"a key", "[Main].Width",
         "; settings\r\n[Main]\r\n# note\r\nHeight=600\r\n[Other]\r\nX=1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TLxLayoutDocument doc(Editor());
        doc.LoadFromBytes(file);
        Editor()->FullExpand();
        TLxItemProp* item = Editor()->Items()->FindByPath(c.Path);
        ASSERT_NE(item, nullptr);
        Host.Goto(1, RowOf(item));
        Host.Key(Qt::Key_Delete, Qt::ControlModifier);
        ASSERT_EQ(Editor()->Items()->FindByPath(c.Path), nullptr);
        EXPECT_EQ(doc.SaveToBytes(), c.Deleted);
        Stack()->undo();
        // Undo brings back the same item object, not a copy.
        EXPECT_EQ(Editor()->Items()->FindByPath(c.Path), item) << "the same item is back";
        EXPECT_EQ(doc.SaveToBytes(), file);
        // Redo and a second undo check that the deleted lines can be dropped and restored again.
        Stack()->redo();
        EXPECT_EQ(doc.SaveToBytes(), c.Deleted);
        Stack()->undo();
        EXPECT_EQ(doc.SaveToBytes(), file);
    }
}

// --- Ctrl+Z and the in-place editor ---------------------------------------------------------

TEST_F(UndoFixture, CtrlZGoesToTheHistoryUnlessTheCellHasTypingToRevert) {
    TLxItemProp* item = Host.Add("Key", "v");
    // Ctrl+Z is wired to the stack's undo action on the window, so it competes with the in-place
    // editor for the key.
    QAction* undo = Stack()->createUndoAction(Host.Window.get());
    undo->setShortcut(QKeySequence::Undo);
    Host.Window->addAction(undo);
    Edit(item, 1, "first");
    // The edit above committed "first", but the cell stays open, so "X" is appended to it.
    Host.Type("X");
    ASSERT_EQ(item->Value(), "firstX");
    Host.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(item->Value(), "first") << "the cell reverts its own typing";
    // Return commits nothing new, because the value is already "first" again. The next Ctrl+Z
    // therefore reaches the history.
    Host.Key(Qt::Key_Return);
    Host.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(item->Value(), "v") << "then the history undoes the edit";
}

} // namespace
