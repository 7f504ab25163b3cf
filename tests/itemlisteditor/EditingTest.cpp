// Cell editing of the item list editor: what reaches the items while the
// user types, unique names, validation, pick-list assembly and lookup.
#include "ComponentTestUtil.h"
#include "EditorTestHost.h"

#include "platform/runtime/Exceptions.h"
#include "support/KRegularExpression.h"

#include <gtest/gtest.h>

namespace {

using enum TILEPropOption;

// --- Typing reaches the items -----------------------------------------------------------

TEST(EditingStore, TypingIntoTheBlankRowMakesExactlyOneItem) {
    TEditorHost host;
    // propEdit is what makes the name column (column 0) editable, as
    // NameCellNeedsPropEditOrRowSelect checks below.
    host.Editor->SetPropertyOptions({propEdit});
    // On an empty editor row 0 is the title and row 1 is the blank row, so this opens the name
    // cell of the blank row.
    host.Goto(0, 1);
    ASSERT_EQ(host.Editor->RowCount(), 2);
    const QString name = "Section";
    // Types one character per pass so that each intermediate state is checked. After the third key
    // the single item must already be named "Sec", and the row count stays at the title plus one
    // item row.
    for (int i = 1; i <= name.size(); ++i) {
        host.Type(name.mid(i - 1, 1));
        ASSERT_EQ(host.Editor->Items()->Count(), 1) << "after " << i << " characters";
        EXPECT_EQ(host.Editor->Items()->Items(0)->Name(), name.left(i));
        EXPECT_EQ(host.Editor->RowCount(), 2);
    }
    // The first keystroke turns the blank row into an item, and the open in-place editor must
    // survive that.
    EXPECT_TRUE(host.Inplace()->isVisible()) << "the new item does not close its editor";
    EXPECT_TRUE(host.Inplace()->hasFocus());
}

TEST(EditingStore, EveryKeystrokeReachesTheValue) {
    TEditorHost host;
    // The empty value makes the first keystroke the first change. Column 1 of row 1 is this item's
    // value cell, because row 0 is the title.
    TLxItemProp* item = host.Add("Key", "");
    host.Goto(1, 1);
    const QString value = "v=1";
    for (int i = 1; i <= value.size(); ++i) {
        host.Type(value.mid(i - 1, 1));
        EXPECT_EQ(item->Value(), value.left(i));
    }
    // Backspace must reach the value too: "v=1" loses its last character and becomes "v=".
    host.Key(Qt::Key_Backspace);
    EXPECT_EQ(item->Value(), "v=");
}

// Path strings use "." to split parent and child (see "A.0" below), but a name typed into the cell
// is stored as one name with no children.
TEST(EditingStore, ANameWithThePathDelimiterStaysOneName) {
    TEditorHost host;
    host.Editor->SetPropertyOptions({propEdit});
    TLxItemProp* item = host.Add("Old", "x");
    host.Goto(0, 1);
    host.Retype("Item.Name");
    EXPECT_EQ(host.Editor->Items()->Count(), 1);
    EXPECT_EQ(item->Name(), "Item.Name");
    EXPECT_FALSE(item->HasChildren());
    EXPECT_EQ(item->Level(), 0);
}

// The handler and the change counter are attached after Goto, so only the reload below is counted.
TEST(EditingStore, SameTextFiresOnSetEditTextButWritesNothing) {
    TEditorHost host;
    TLxItemProp* item = host.Add("Key", "value");
    host.Goto(1, 1);
    int fired = 0;
    host.Editor->OnSetEditText = [&](TObject*, int, int, const QString&) { ++fired; };
    int changes = 0;
    item->Values()->OnChange = [&](TObject*) { ++changes; };
    host.Editor->InvalidateEditor(); // loads and hands the unchanged text back
    EXPECT_GE(fired, 1);
    // Zero changes means the identical text was not written into the value list, even though
    // OnSetEditText fired.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(item->Value(), "value");
    EXPECT_TRUE(host.Errors.empty());
}

TEST(EditingStore, TurningTheGridHandsTheEditorsTextToItsOwnItem) {
    // With the editor always shown, typed text and the unchanged text of
    // the current cell go back to the item they were opened on, not to the
    // item whose cell takes that place in the other orientation.
    for (const int row : {0, 1, 2}) {
        // Every row/typed pair uses a fresh host, so no case inherits orientation, focus or text
        // from the one before.
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "row " << row << (typed ? " typed" : " unchanged"));
            TEditorHost host;
            host.Editor->SetOptions(host.Editor->Options().With(TGridOption::goAlwaysShowEditor));
            // AddPath makes "Server" a parent with the children Host and Port. Row 1 is Server and
            // row 2 is Name, so the case for row 2 expects the children not to show.
            lxtest::AddPath(*host.Editor, "Server.Host", "example.org");
            lxtest::AddPath(*host.Editor, "Server.Port", "8080");
            TLxItemProp* name = lxtest::AddPath(*host.Editor, "Name", "Brindle");
            TLxItemProp* server = host.Editor->Items()->Items(0);
            // Lets the always-shown editor appear before any cell is chosen.
            QCoreApplication::processEvents();
            // With row 0 no Goto is made, and current is still taken as server, so the default
            // current cell is expected on row 1.
            if (row > 0) host.Goto(1, row);
            TLxItemProp* current = row == 2 ? name : server;
            // Typing is skipped when no in-place editor exists, and wasTyped records whether it
            // actually happened, so the expectations never assume typed text that never got in.
            if (typed && host.Inplace()) host.Retype("changed");
            const bool wasTyped = typed && host.Inplace();
            // Turning to horizontal and straight back puts other items' cells where the editor was
            // opened; the text must still go home.
            host.Editor->SetOrientation(TLxGridOrientation::goHorizontal);
            host.Editor->SetOrientation(TLxGridOrientation::goVertical);
            EXPECT_EQ(server->Name(), "Server");
            EXPECT_EQ(name->Name(), "Name");
            // Server is a parent with no value of its own, so it stays empty unless it was the
            // item being typed into.
            EXPECT_EQ(server->Value(), wasTyped && current == server ? "changed" : "");
            EXPECT_EQ(name->Value(), wasTyped && current == name ? "changed" : "Brindle");
        }
    }
}

// Each case reaches the same refusal in a different way. A category is also made read-only here,
// so that case combines both.
TEST(EditingStore, ReadOnlyItemsShowTheirTextButRefuseChanges) {
    struct Case {
        const char* What;
        std::function<void(TLxItemProp*)> Make;
    };
    const Case cases[] = {
        {"read-only", [](TLxItemProp* I) { I->SetReadOnly(true); }},
        {"disabled", [](TLxItemProp* I) { I->SetEnabled(false); }},
        {"category",
         [](TLxItemProp* I) {
             I->SetCategory(true);
             I->SetReadOnly(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TEditorHost host;
        TLxItemProp* item = host.Add("Key", "fixed");
        c.Make(item);
        host.Goto(1, 1);
        EXPECT_EQ(host.Inplace()->Text(), "fixed") << c.What;
        // Typing is swallowed entirely: both the shown text and the stored value stay "fixed".
        host.Type("zz");
        EXPECT_EQ(host.Inplace()->Text(), "fixed") << c.What;
        EXPECT_EQ(item->Value(), "fixed") << c.What;
    }
}

// Items that the program adds or removes above the cell being edited move
// its row. The editor's text stays with its own item: it lands on no other
// row, makes no new item, and the blank row of a new item is not removed
// while the item is still being made.
TEST(EditingStore, RowsMovingUnderTheEditorKeepEveryItem) {
    // Lines is the whole Strings text expected after Change, in "name=value" lines joined by CR
    // LF.
    struct Case {
        const char* What;
        std::function<void(TLxItemListEditor*)> Change;
        const char* Lines;
    };
    const Case cases[] = {
        {"a child added above",
         [](TLxItemListEditor* E) { E->Items()->AddByPath("A.1", "x", false); },
         "A=a\r\nA.0=a0\r\nA.1=x\r\nB=b\r\n"},
        {"a subtree deleted above", [](TLxItemListEditor* E) { E->Items()->Delete(0); }, "B=b\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TEditorHost host;
        // "A.0" becomes a child of A. So Items(1) is B, not A.0, because Items lists only the top
        // level.
        host.Editor->Strings()->SetText("A=a\r\nA.0=a0\r\nB=b\r\n");
        host.Editor->FullExpand();
        TLxItemProp* b = host.Editor->Items()->Items(1);
        // RowIndex counts item rows only, so adding FixedRows gives the grid row. After
        // FullExpand, B is at item row 2, which is grid row 3.
        host.Goto(1, b->RowIndex() + host.Editor->FixedRows());
        // The first change inserts a row above B and the second removes A with its child. Either
        // way B's row number shifts while its editor is open.
        c.Change(host.Editor);
        EXPECT_EQ(host.Editor->Strings()->Text().toStdString(), c.Lines);
        // The current item follows B through the shift, and the editor keeps showing B's value
        // "b".
        EXPECT_EQ(host.Editor->CurrentItem(), b);
        EXPECT_EQ(host.Inplace()->Text(), "b");
        EXPECT_TRUE(host.Errors.empty());
    }
}

// The program sets the value of the cell being edited: the editor shows
// the new value, and leaving the cell keeps it (the editor's old text is
// not handed back over it).
TEST(EditingStore, AValueSetByTheProgramWhileEditingIsKept) {
    // Typed makes the user type one character first, so the program's value must win over unsent
    // typed text as well.
    struct Case {
        const char* What;
        bool Typed;
        std::function<void(TLxItemListEditor*, TLxItemProp*)> Set;
    };
    const Case cases[] = {
        {"SetValue", false, [](TLxItemListEditor*, TLxItemProp* I) { I->SetValue("new"); }},
        {"value list", false,
         [](TLxItemListEditor*, TLxItemProp* I) { I->Values()->Put(0, "new"); }},
        {"inside an update bracket", false,
         [](TLxItemListEditor* E, TLxItemProp* I) {
             E->Items()->BeginUpdate();
             I->SetValue("new");
             E->Items()->EndUpdate();
         }},
        {"the value column by the grid", false,
         [](TLxItemListEditor* E, TLxItemProp*) { E->SetCellText(1, 1, "new"); }},
        {"after the user typed", true,
         [](TLxItemListEditor*, TLxItemProp* I) { I->SetValue("new"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TEditorHost host;
        TLxItemProp* item = host.Add("Key", "old");
        host.Add("Other", "o");
        // This is the value cell of "Key". "Other" exists so that Down has a row to move to.
        host.Goto(1, 1);
        if (c.Typed) host.Type("x");
        c.Set(host.Editor, item);
        EXPECT_EQ(host.Inplace()->Text(), "new");
        // Down leaves the cell, which is where the old editor text would be handed back; the
        // stored value must still be "new".
        host.Key(Qt::Key_Down);
        EXPECT_EQ(item->Value(), "new");
        // Coming back reloads the editor from the item, so this sees what was really stored.
        host.Key(Qt::Key_Up);
        EXPECT_EQ(host.Inplace()->Text(), "new");
        EXPECT_TRUE(host.Errors.empty());
    }
}

// --- Unique names -------------------------------------------------------------------------

struct UniqueNameFixture : ::testing::Test {
    // Host is created before SetUp, which orders options and items on a ready editor.
    TEditorHost Host;
    TLxItemProp* Alpha = nullptr;
    TLxItemProp* Beta = nullptr;
    void SetUp() override {
        // propUnique makes a name that is equal to a sibling's name refused; propEdit opens the
        // name cells.
        Host.Editor->SetPropertyOptions({propEdit, propUnique});
        Alpha = Host.Add("Alpha", "1");
        Beta = Host.Add("Beta", "2");
        // Row 2 column 0 is Beta's name cell (row 1 is Alpha).
        Host.Goto(0, 2);
    }
};

TEST_F(UniqueNameFixture, DuplicateIsHeldBackUntilItBecomesUnique) {
    // Typing passes through "A", "Al", "Alp" and "Alph", which are all stored. The last key makes
    // "Alpha", a duplicate, so the stored name stops at "Alph" and no error is raised yet.
    Host.Retype("Alpha");
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_EQ(Beta->Name(), "Alph") << "the duplicate is held back";
    // "Alpha2" is unique again, so it is stored at once.
    Host.Type("2");
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_EQ(Beta->Name(), "Alpha2");
}

TEST_F(UniqueNameFixture, LeavingTheCellOnADuplicateRaisesAndKeepsTheOldName) {
    // Backspace leaves the editor showing "Alpha" while Beta keeps its last unique name "Alpha2".
    // The error only comes when the cell is left.
    Host.Retype("Alpha2");
    Host.Key(Qt::Key_Backspace);
    EXPECT_TRUE(Host.Errors.empty());
    // Leaving the cell raises the error with the duplicate name, and neither item is renamed.
    Host.Key(Qt::Key_Up);
    EXPECT_EQ(Host.LastError(), "Property name is not unique: Alpha");
    EXPECT_EQ(Beta->Name(), "Alpha2");
    EXPECT_EQ(Alpha->Name(), "Alpha");
}

TEST_F(UniqueNameFixture, SiblingsOfAChildAreItsOwnCollection) {
    // Beta's children form their own sibling list. With Beta expanded the rows are Alpha 1, Beta
    // 2, Leaf 3, Other 4.
    TLxItemProp* child = Beta->Items()->Add();
    child->SetName("Leaf");
    TLxItemProp* other = Beta->Items()->Add();
    other->SetName("Other");
    Beta->SetExpanded(true);
    Host.Goto(0, 4); // "Other"
    ASSERT_EQ(Host.Editor->CurrentItem(), other);
    // "Leaf" clashes with Other's sibling, so the name stops one key short at "Lea".
    Host.Retype("Leaf");
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_EQ(other->Name(), "Lea");
    Host.Retype("Alpha"); // a top-level name is free below Beta
    EXPECT_TRUE(Host.Errors.empty());
    EXPECT_EQ(other->Name(), "Alpha");
}

// --- Validation ------------------------------------------------------------------------------

struct ValidateFixture : ::testing::Test {
    // Host is declared first, so it is built before the fields that SetUp fills.
    TEditorHost Host;
    TLxItemProp* First = nullptr;
    // Each handler call records the item and the column it was passed, so the tests can count
    // calls and check ACol.
    std::vector<std::pair<TLxItemProp*, int>> Calls;
    // When set, the handler throws "refused", which the host collects in Errors.
    bool Refuse = false;

    void SetUp() override {
        Host.Editor->SetPropertyOptions({propEdit});
        First = Host.Add("First", "1");
        Host.Add("Second", "2");
    }
    // One lambda serves both as an item's handler and as the editor's, so a test can install it on
    // either side.
    TLxOnValidateEvent Handler() {
        return [this](TObject*, TLxItemProp* Item, int ACol) {
            Calls.push_back({Item, ACol});
            if (Refuse) throw Exception("refused");
        };
    }
};

// Each trigger on a fresh editor, so that no case inherits the focus, the
// current cell or the handlers of the case before it.
enum ValidateTrigger { Enter, CellChange, LeaveComponent };

struct ValidateTriggerCase {
    // The action that ends the edit.
    ValidateTrigger How;
    // True installs the handler on the item First, false on the editor.
    bool ItemHandler;
    // The column that is typed into.
    int Col;
    // The column the handler must receive. In the cases below the editor handler always gets 1,
    // even after editing the name column, while the item handler gets the edited column.
    int ExpectedACol;
};

struct ValidateTriggerFixture : ValidateFixture,
                                ::testing::WithParamInterface<ValidateTriggerCase> {};

TEST_P(ValidateTriggerFixture, RunsTheRightHandlerWithTheRightColumn) {
    const ValidateTriggerCase& c = GetParam();
    // Exactly one side gets the handler and the other is cleared, so a call on the wrong side
    // fails the single-call assertion.
    First->SetOnValidate(c.ItemHandler ? Handler() : TLxOnValidateEvent{});
    Host.Editor->OnValidate = c.ItemHandler ? TLxOnValidateEvent{} : Handler();
    // The editor must own the focus first, or moving the focus to Other would not count as leaving
    // the component.
    Host.Editor->setFocus();
    Host.Goto(c.Col, 1);
    Host.Type("x");
    switch (c.How) {
    case Enter:
        Host.Key(Qt::Key_Return);
        break;
    case CellChange:
        Host.Key(Qt::Key_Down);
        break;
    case LeaveComponent:
        Host.Other->setFocus();
        break;
    }
    // Focus changes arrive as events, so they are processed before the calls are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(Calls.size(), 1u) << c.How << " col " << c.Col;
    EXPECT_EQ(Calls[0].first, First);
    EXPECT_EQ(Calls[0].second, c.ExpectedACol) << c.How << " col " << c.Col;
    // A successful validation clears the modified mark, which keeps the same edit from being
    // validated twice.
    EXPECT_FALSE(Host.Inplace()->Modified());
}

// Indexes by the enum value, so triggerNames must list the names in the order of ValidateTrigger.
// For example {Enter, false, 1, 1} gives "EnterEditorHandlerCol1".
std::string ValidateTriggerName(const ::testing::TestParamInfo<ValidateTriggerCase>& Info) {
    const char* const triggerNames[] = {"Enter", "CellChange", "LeaveComponent"};
    const ValidateTriggerCase& c = Info.param;
    return std::string(triggerNames[c.How]) + (c.ItemHandler ? "ItemHandler" : "EditorHandler") +
           "Col" + std::to_string(c.Col);
}

// Reuses the test name for failure messages; the index 0 is unused by ValidateTriggerName.
void PrintTo(const ValidateTriggerCase& C, std::ostream* Os) {
    *Os << ValidateTriggerName({C, 0});
}

// Covers both columns for Enter, and the name column for the other triggers, on each side where
// the expected column differs.
INSTANTIATE_TEST_SUITE_P(EachTrigger, ValidateTriggerFixture,
                         ::testing::Values(ValidateTriggerCase{Enter, false, 1, 1},
                                           ValidateTriggerCase{Enter, false, 0, 1},
                                           ValidateTriggerCase{Enter, true, 0, 0},
                                           ValidateTriggerCase{Enter, true, 1, 1},
                                           ValidateTriggerCase{CellChange, false, 0, 1},
                                           ValidateTriggerCase{CellChange, true, 0, 0},
                                           ValidateTriggerCase{LeaveComponent, true, 1, 1},
                                           ValidateTriggerCase{LeaveComponent, false, 0, 1}),
                         ValidateTriggerName);

// No key is typed, so the cell is unmodified and neither Enter nor leaving the row may call the
// handler.
TEST_F(ValidateFixture, NoHandlerRunsWithoutAModification) {
    Host.Editor->OnValidate = Handler();
    Host.Goto(1, 1);
    Host.Key(Qt::Key_Return);
    Host.Key(Qt::Key_Down);
    EXPECT_TRUE(Calls.empty());
}

// All three actions run on one editor in sequence. That only works because a refusal keeps the
// cell modified, so the next action validates again.
TEST_F(ValidateFixture, ARefusingHandlerKeepsTheCellTheFocusAndTheMark) {
    Refuse = true;
    Host.Editor->OnValidate = Handler();
    struct Case {
        const char* What;
        std::function<void()> Act;
    };
    const Case cases[] = {
        {"enter", [&] { Host.Key(Qt::Key_Return); }},
        {"down", [&] { Host.Key(Qt::Key_Down); }},
        {"leave", [&] { Host.Other->setFocus(); }},
    };
    Host.Goto(1, 1);
    Host.Type("x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Clearing first makes LastError belong to this action alone.
        Host.Errors.clear();
        c.Act();
        QCoreApplication::processEvents();
        EXPECT_EQ(Host.LastError(), "refused") << c.What;
        EXPECT_EQ(Host.Editor->Row(), 1) << c.What;
        EXPECT_TRUE(Host.Editor->IsActiveControl()) << c.What;
        EXPECT_TRUE(Host.Inplace()->Modified()) << c.What;
        // The handler runs after the typed value is already in the item, so a refusal keeps the
        // editor in place but does not restore the value.
        EXPECT_EQ(First->Value(), "x") << "the refused value is already stored";
    }
}

// --- Selecting cells --------------------------------------------------------------------------

TEST(EditingSelect, NameCellNeedsPropEditOrRowSelect) {
    struct Case {
        TILEPropOptions Props;
        bool RowSelect;
        bool Selectable;
    };
    const Case cases[] = {
        {{}, false, false},
        {{propEdit}, false, true},
        {{}, true, true},
    };
    for (const Case& c : cases) {
        // The trace names the options, because the cases differ only in them.
        SCOPED_TRACE(std::string(c.Props.Contains(propEdit) ? "propEdit" : "no propEdit") +
                     (c.RowSelect ? ", goRowSelect" : ""));
        TEditorHost host;
        host.Add("A", "1");
        host.Editor->SetPropertyOptions(c.Props);
        if (c.RowSelect)
            host.Editor->SetOptions(host.Editor->Options().With(TGridOption::goRowSelect));
        // FocusCell to column 0 only takes effect when the name cell is selectable; otherwise Col
        // stays off column 0.
        host.Editor->FocusCell(0, 1, true);
        EXPECT_EQ(host.Editor->Col() == 0, c.Selectable) << c.RowSelect;
    }
}

// --- What the in-place editor loads ------------------------------------------------------------

TEST(EditingLoad, MaskAndPatternApplyToTheValueCellOnly) {
    TEditorHost host;
    host.Editor->SetPropertyOptions({propEdit});
    TLxItemProp* masked = host.Add("Date", "");
    // The mask text is only compared as given, never interpreted.
    masked->SetEditMask("99.99;_");
    TLxItemProp* pattern = host.Add("Port", "1");
    // With SetExpressionMask the same text is used as a regular expression for ValueExpression
    // rather than as an edit mask.
    pattern->SetEditMask("^[0-9]+$");
    pattern->SetExpressionMask(true);
    struct Case {
        int Col, Row;
        const char* Mask;
        const char* Expression;
    };
    // Name cells (column 0) get neither mask nor expression; each value cell gets only its own
    // kind.
    const Case cases[] = {
        {1, 1, "99.99;_", ""},
        {0, 1, "", ""},
        {1, 2, "", "^[0-9]+$"},
        {0, 2, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "cell " << c.Col << "," << c.Row);
        host.Goto(c.Col, c.Row);
        EXPECT_EQ(host.Inplace()->EditMask(), c.Mask) << c.Col << "," << c.Row;
        EXPECT_EQ(host.Inplace()->ValueExpression()->Expression(), c.Expression)
            << c.Col << "," << c.Row;
    }
    // The event overrides the item's mask on the next load of the editor.
    host.Editor->OnGetEditMask = [](TObject*, int, int, QString& Value) { Value = "000"; };
    host.Goto(1, 1);
    EXPECT_EQ(host.Inplace()->EditMask(), "000");
}

TEST(EditingLoad, EditTextCanBeReplacedByTheEvent) {
    TEditorHost host;
    host.Add("A", "shown");
    // The event edits the loaded text in place, so "shown" becomes "shown!".
    host.Editor->OnGetEditText = [](TObject*, int, int, QString& Value) { Value += "!"; };
    host.Goto(1, 1);
    EXPECT_EQ(host.Inplace()->Text(), "shown!");
}

// --- Pick lists -------------------------------------------------------------------------------

TEST(EditingPickList, ItemEntriesComeFirstThenTheHandlers) {
    TEditorHost host;
    // After expanding, Parent is row 1 and Child is row 2.
    TLxItemProp* parent = host.Add("Parent", "");
    TLxItemProp* child = parent->Items()->Add();
    child->SetName("Child");
    child->PickList()->AddStrings(QStringList{"one", "two"});
    parent->SetExpanded(true);
    QStringList names;
    // Sender must be the editor, and PropName is the full path of the row's item.
    host.Editor->OnGetPickList = [&](TObject* Sender, const QString& PropName, TStrings* V) {
        EXPECT_EQ(Sender, host.Editor->Self());
        names << PropName;
        V->Add("editor");
    };
    host.Goto(1, 2);
    // Alt+Down opens the drop-down list and loads it. The item's own entries come first, then
    // whatever the editor handler adds.
    host.Key(Qt::Key_Down, Qt::AltModifier);
    TPopupListbox* list = host.Inplace()->OwnList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Items()->ToStringList(), (QStringList{"one", "two", "editor"}));
    EXPECT_EQ(names, QStringList{"Parent.Child"});
    host.Key(Qt::Key_Escape);

    // Once the item has its own handler, the editor handler is not called: "editor" disappears
    // from the list and names grows by one entry only. Sender is then the item.
    child->SetOnGetPickList([&](TObject* Sender, const QString& PropName, TStrings* V) {
        EXPECT_EQ(Sender, child);
        names << "item:" + PropName;
        V->Add("item");
    });
    // Reloads the editor so that the list is built again with the new handler.
    host.Editor->InvalidateEditor();
    host.Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(list->Items()->ToStringList(), (QStringList{"one", "two", "item"}));
    EXPECT_EQ(names.last(), "item:Parent.Child");
    // Loaded once per cell visit.
    host.Key(Qt::Key_Escape);
    // Reopening during the same cell visit reuses the loaded list, so no third handler call is
    // made.
    host.Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(names.size(), 2);
}

TEST(EditingPickList, EmptyNameInTheCurrentRowRunsNoHandler) {
    TEditorHost host;
    // An item with an empty name; its value cell gets a pick list.
    TLxItemProp* item = host.Add("", "");
    item->SetEditStyle(TEditStyle::esPickList);
    int calls = 0;
    host.Editor->OnGetPickList = [&](TObject*, const QString&, TStrings*) { ++calls; };
    host.Goto(1, 1);
    host.Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(calls, 0);
    // Without a name no list is loaded at all.
    EXPECT_FALSE(host.Inplace()->ListLoaded());
}

TEST(EditingPickList, BlankRowUnderAnUnfixedTitleAsksTheEditorByRowName) {
    TEditorHost host;
    // With no fixed rows, row 0 is the title row and can hold the editor.
    host.Editor->SetFixedRows(0); // the title row can now be edited
    QStringList names;
    host.Editor->OnGetPickList = [&](TObject*, const QString& PropName, TStrings* V) {
        names << PropName;
        V->Add("x");
    };
    // Opening the editor on the title's value cell already loads the pick list. It is asked for
    // with the title row's own text "Property" as the name.
    host.Goto(1, 0);
    EXPECT_EQ(host.Inplace()->CellEditStyle(), TEditStyle::esPickList);
    EXPECT_EQ(names, QStringList{"Property"});
    EXPECT_EQ(host.Editor->Items()->Count(), 0) << "loading the title row makes no item";
}

// --- Lookup -------------------------------------------------------------------------------------

TEST(EditingLookup, FindRowItem) {
    TEditorHost host;
    // With true and no rows there is still nothing to return, and no item is made.
    EXPECT_EQ(host.Editor->FindRowItem(0, true), nullptr) << "nothing without rows";
    EXPECT_EQ(host.Editor->Items()->Count(), 0);
    // The trailing blanks in "1  " are kept in the value, yet "a=1" below still finds this item.
    TLxItemProp* a = host.Add("a", "1  ");
    TLxItemProp* b = host.Add("b", "2");
    EXPECT_EQ(host.Editor->FindRowItem(1, false), b);
    EXPECT_EQ(host.Editor->FindRowItem(QString("a=1"), false), a);
    // Matching is case sensitive, so "A=1" does not find "a".
    EXPECT_EQ(host.Editor->FindRowItem(QString("A=1"), false), nullptr) << "case counts";
    EXPECT_EQ(host.Editor->FindRowItem(5, false), nullptr);

    // Index 2 is one past the last item (two items exist), so with true a new item is made there
    // and the count becomes 3.
    TLxItemProp* made = host.Editor->FindRowItem(2, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Index(), 2);
    EXPECT_EQ(host.Editor->Items()->Count(), 3);

    struct Bad {
        TLxItemKey Key;
        const char* Message;
    };
    const Bad bad[] = {
        {TLxItemKey(QString("x=y")), "Property not found: x=y"},
        {TLxItemKey(7), "List index out of bounds (7)"},
        {TLxItemKey(-1), "List index out of bounds (-1)"},
    };
    // Every bad key with true raises the message shown, and the count must stay 3, so a failed
    // lookup makes no item.
    for (const Bad& c : bad) {
        SCOPED_TRACE(c.Message);
        try {
            host.Editor->FindRowItem(c.Key, true);
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_EQ(host.Editor->Items()->Count(), 3) << c.Message;
    }
}

} // namespace
