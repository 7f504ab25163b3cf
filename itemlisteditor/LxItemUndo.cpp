// The undo history of an item list editor: the steps (an edited cell, an
// added, deleted or dragged row) and how the user's changes become them.
#include "itemlisteditor/LxItemUndo.h"

#include "itemlisteditor/LxItemListEditor.h"
#include "itemlisteditor/model/LxConsts.h"
#include "platform/controls/Application.h"

#include <QUndoStack>
#include <algorithm>
#include <utility>

// --- Places ----------------------------------------------------------------------------

TLxItemPath TLxItemUndo::PathOf(const TLxItemProp* Item) {
    TLxItemPath path;
    for (const TLxItemProp* step = Item; step; step = step->ParentItem())
        path.push_back(step->Index());
    std::reverse(path.begin(), path.end());
    return path;
}

TLxItemProp* TLxItemUndo::ItemAt(const TLxItemProps* Top, const TLxItemPath& Path) {
    if (!Top || Path.empty()) return nullptr;
    TLxItemProp* item = nullptr;
    for (const int index : Path) {
        // Leaves have no sub-item collection yet; asking for one would make it.
        const int count = item ? item->ItemCount() : Top->Count();
        if (index < 0 || index >= count) return nullptr;
        item = item ? item->Items()->Items(index) : Top->Items(index);
    }
    return item;
}

namespace {

// The collection that holds the item at Path (which need not exist yet),
// nullptr when the items above it are missing.
TLxItemProps* CollectionAt(TLxItemProps* Top, const TLxItemPath& Path) {
    if (Path.size() <= 1) return Top;
    TLxItemProp* parent = TLxItemUndo::ItemAt(Top, TLxItemPath(Path.begin(), Path.end() - 1));
    return parent ? parent->Items() : nullptr;
}

// Moves Item to Path; false when the place does not exist.
bool PlaceAt(TLxItemProps* Top, TLxItemProp* Item, const TLxItemPath& Path) {
    TLxItemProps* target = CollectionAt(Top, Path);
    if (!target || Path.empty()) return false;
    if (Item->Collection() != target) Item->SetCollection(target);
    const int index = Path.back();
    if (index < 0 || index >= target->Count()) return false;
    if (Item->Index() != index) Item->SetIndex(index);
    return true;
}

enum TStepId { siCell = 1, siRow = 2 };

} // namespace

// --- Replaying -----------------------------------------------------------------------------

// Held while a step is undone or redone: the changes it makes are not the
// user's, and the cell the user was typing in is left.
class TLxItemUndo::TReplayScope {
public:
    explicit TReplayScope(TLxItemUndo* History)
        : FHistory(History), FSaved(std::exchange(History->FReplaying, true)),
          FOrigin(History->Editor(), TLxChangeOrigin::Replay) {
        History->FOpenStep = nullptr;
        // The in-place editor's text has reached its item already. The
        // editor is loaded afresh from the current cell, so that what it
        // hands back when the step's changes close it is that cell's own
        // text: a rename may have moved the edited item off the editor's
        // row.
        TLxCustomItemListEditor* editor = History->Editor();
        if (editor && editor->EditorMode()) editor->InvalidateEditor();
    }
    ~TReplayScope() { FHistory->FReplaying = FSaved; }
    TReplayScope(const TReplayScope&) = delete;
    TReplayScope& operator=(const TReplayScope&) = delete;

private:
    TLxItemUndo* FHistory;
    bool FSaved;
    // The tree's reports of the step's changes say they are a replay.
    TLxChangeOriginScope FOrigin;
};

namespace {

// Shows the cell a step changed; a value the user left refused there
// (OnValidate) is reported and keeps the cursor where it is.
void ShowCell(TLxCustomItemListEditor* Editor, TLxItemProp* Item, int Column) {
    if (!Editor || !Item) return;
    TApplication::Guard(Editor->Self(), [&] { Editor->GoToItem(Item, Column); });
}

} // namespace

// --- An edited cell --------------------------------------------------------------------------

// The name and value of one item before and after the user edited one of
// its cells, and its place before and after (a new name may move the item:
// name order, categories). Category items that the new name made are
// removed again by the undo.
class TLxCellStep : public QUndoCommand {
public:
    struct TMadeCategory {
        // The item above the category (empty: the top collection).
        TLxItemPath Level;
        QString Name;
    };

    TLxCellStep(TLxItemUndo* History, int Column, TLxItemUndo::TCellState Before,
                TLxItemUndo::TCellState After, TLxItemPath PathBefore, TLxItemPath PathAfter,
                std::vector<TMadeCategory> Made)
        : FHistory(History), FColumn(Column), FBefore(std::move(Before)), FAfter(std::move(After)),
          FPathBefore(std::move(PathBefore)), FPathAfter(std::move(PathAfter)),
          FMade(std::move(Made)) {
        setText(LxConsts::Tr(Column == 0 ? LxConsts::SUndoRename : LxConsts::SUndoEditValue));
    }

    int id() const override { return siCell; }

    void undo() override {
        TLxItemUndo::TReplayScope replay(FHistory);
        TLxCustomItemListEditor* editor = FHistory->Editor();
        TLxItemProp* item = editor ? TLxItemUndo::ItemAt(editor->Items(), FPathAfter) : nullptr;
        if (!item || TLxItemUndo::StateOf(item) != FAfter) {
            setObsolete(true);
            return;
        }
        // The categories are found before the item leaves them.
        std::vector<TLxItemProp*> made;
        for (const TMadeCategory& category : FMade) {
            TLxItemProps* level = CollectionAt(editor->Items(), Below(category.Level));
            const int index = level ? level->IndexOfCategory(category.Name) : -1;
            if (index >= 0) made.push_back(level->Items(index));
        }
        Apply(item, FBefore);
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            if ((*it)->ItemCount() == 0 && *it != item) (*it)->Collection()->Delete((*it)->Index());
        PlaceAt(editor->Items(), item, FPathBefore);
        ShowCell(editor, item, FColumn);
    }

    void redo() override {
        if (std::exchange(FFirstRedo, false)) return; // done by the user
        TLxItemUndo::TReplayScope replay(FHistory);
        TLxCustomItemListEditor* editor = FHistory->Editor();
        TLxItemProp* item = editor ? TLxItemUndo::ItemAt(editor->Items(), FPathBefore) : nullptr;
        if (!item || TLxItemUndo::StateOf(item) != FBefore) {
            setObsolete(true);
            return;
        }
        Apply(item, FAfter);
        PlaceAt(editor->Items(), item, FPathAfter);
        ShowCell(editor, item, FColumn);
    }

    // Typing on in the same cell joins this step; typing back to where the
    // cell started leaves no step.
    bool mergeWith(const QUndoCommand* Other) override {
        auto* next = dynamic_cast<const TLxCellStep*>(Other);
        if (!next || FHistory->FOpenStep != this || next->FColumn != FColumn ||
            next->FPathBefore != FPathAfter)
            return false;
        FAfter = next->FAfter;
        FPathAfter = next->FPathAfter;
        FMade.insert(FMade.end(), next->FMade.begin(), next->FMade.end());
        if (FAfter == FBefore && FPathAfter == FPathBefore && FMade.empty()) setObsolete(true);
        return true;
    }

private:
    // The path of a category's collection for CollectionAt: one step below
    // the item above it.
    static TLxItemPath Below(TLxItemPath Level) {
        Level.push_back(0);
        return Level;
    }

    static void Apply(TLxItemProp* Item, const TLxItemUndo::TCellState& State) {
        if (Item->Values()->Lines() != State.Values) {
            TStringList lines;
            for (const QString& line : State.Values)
                lines.Add(line);
            Item->SetValues(&lines);
        }
        if (Item->Name() != State.Name) Item->SetName(State.Name);
    }

    TLxItemUndo* FHistory;
    int FColumn;
    TLxItemUndo::TCellState FBefore;
    TLxItemUndo::TCellState FAfter;
    TLxItemPath FPathBefore;
    TLxItemPath FPathAfter;
    std::vector<TMadeCategory> FMade;
    bool FFirstRedo = true;
};

// --- An added or deleted row ---------------------------------------------------------------

// A row the user added (an empty item) or deleted (an item with its
// subtree, which the step keeps while it is out of the tree).
class TLxRowStep : public QUndoCommand {
public:
    // An added row.
    TLxRowStep(TLxItemUndo* History, TLxItemPath Path) : FHistory(History), FPath(std::move(Path)) {
        setText(LxConsts::Tr(LxConsts::SUndoAddRow));
    }
    // A row about to be deleted; Take hands the item over once it is out.
    TLxRowStep(TLxItemUndo* History, TLxItemProp* Item)
        : FHistory(History), FPath(TLxItemUndo::PathOf(Item)), FItem(Item) {
        setText(LxConsts::Tr(LxConsts::SUndoDeleteRow));
    }
    void Take(std::unique_ptr<TLxItemProp> Item) { FTaken = std::move(Item); }

    int id() const override { return siRow; }
    bool Deletes() const { return FItem != nullptr; }

    void undo() override {
        TLxItemUndo::TReplayScope replay(FHistory);
        if (!(Deletes() ? PutBack() : Remove())) setObsolete(true);
    }

    void redo() override {
        if (std::exchange(FFirstRedo, false)) return; // done by the user
        TLxItemUndo::TReplayScope replay(FHistory);
        if (!(Deletes() ? Remove() : PutBack())) setObsolete(true);
    }

    // Deleting the empty row just added (Escape, leaving a blank row)
    // leaves no step at all.
    bool mergeWith(const QUndoCommand* Other) override {
        auto* next = dynamic_cast<const TLxRowStep*>(Other);
        if (Deletes() || !next || !next->Deletes() || next->FPath != FPath) return false;
        const TLxItemProp* item = next->FTaken.get();
        if (!item || !item->Name().isEmpty() || !item->IsValueEmpty() || item->ItemCount() > 0)
            return false;
        setObsolete(true);
        return true;
    }

private:
    // Puts the row back: an empty item for an added row, the deleted item
    // for a deleted one.
    bool PutBack() {
        TLxCustomItemListEditor* editor = FHistory->Editor();
        TLxItemProps* collection = editor ? CollectionAt(editor->Items(), FPath) : nullptr;
        const int index = FPath.back();
        if (!collection || index < 0 || index > collection->Count()) return false;
        TLxItemProp* item = nullptr;
        if (Deletes()) {
            if (!FTaken) return false;
            item = FTaken.release();
            item->SetCollection(collection);
            if (item->Index() != index) item->SetIndex(index);
            // Leaving, the default category stopped being its collection's.
            if (item->DefaultCategory()) collection->SetDefaultCategoryItem(item);
        } else {
            item = collection->Insert(index);
        }
        ShowCell(editor, item, -1);
        return true;
    }

    // Takes the row away again, when it is the one this step put there.
    bool Remove() {
        TLxCustomItemListEditor* editor = FHistory->Editor();
        TLxItemProp* item = editor ? TLxItemUndo::ItemAt(editor->Items(), FPath) : nullptr;
        if (!item) return false;
        if (Deletes() ? item != FItem
                      : !item->Name().isEmpty() || !item->IsValueEmpty() || item->ItemCount() > 0)
            return false;
        TLxItemProp* parent = item->ParentItem();
        TLxItemProps* collection = item->Collection();
        const int index = item->Index();
        if (Deletes()) {
            item->SetCollection(nullptr);
            FTaken.reset(item);
        } else {
            collection->Delete(index);
        }
        // The cursor goes to the row that took the removed one's place.
        TLxItemProp* near = collection->Count() > index ? collection->Items(index)
                            : index > 0                 ? collection->Items(index - 1)
                                                        : parent;
        ShowCell(editor, near, -1);
        return true;
    }

    TLxItemUndo* FHistory;
    TLxItemPath FPath;
    // The deleted item (compared, never used while in the tree), and the
    // item itself while it is out of the tree.
    const TLxItemProp* FItem = nullptr;
    std::unique_ptr<TLxItemProp> FTaken;
    bool FFirstRedo = true;
};

// --- A dragged row ---------------------------------------------------------------------------

// Two top-level items that exchanged places; exchanging them again puts
// them back.
class TLxExchangeStep : public QUndoCommand {
public:
    TLxExchangeStep(TLxItemUndo* History, int FromIndex, int ToIndex)
        : FHistory(History), FFrom(FromIndex), FTo(ToIndex) {
        setText(LxConsts::Tr(LxConsts::SUndoMoveRow));
    }

    void undo() override { Exchange(); }
    void redo() override {
        if (!std::exchange(FFirstRedo, false)) Exchange();
    }

private:
    void Exchange() {
        TLxItemUndo::TReplayScope replay(FHistory);
        TLxCustomItemListEditor* editor = FHistory->Editor();
        TLxItemProps* top = editor ? editor->Items() : nullptr;
        if (!top || FFrom < 0 || FTo < 0 || FFrom >= top->Count() || FTo >= top->Count()) {
            setObsolete(true);
            return;
        }
        TLxItemProp* first = top->Items(FFrom);
        TLxItemProp* second = top->Items(FTo);
        first->SetIndex(FTo);
        second->SetIndex(FFrom);
        ShowCell(editor, first, -1);
    }

    TLxItemUndo* FHistory;
    int FFrom;
    int FTo;
    bool FFirstRedo = true;
};

// --- The history ---------------------------------------------------------------------------

TLxItemUndo::TLxItemUndo(TLxCustomItemListEditor* Editor, QUndoStack* Stack)
    : FEditor(Editor), FOwnStack(Stack ? nullptr : std::make_unique<QUndoStack>()),
      FStack(Stack ? Stack : FOwnStack.get()) {
    if (Editor) {
        Editor->SetUserChangeListener(this);
        Editor->AddItemListener(this);
    }
}

TLxItemUndo::~TLxItemUndo() {
    if (FEditor) {
        if (FEditor->UserChangeListener() == this) FEditor->SetUserChangeListener(nullptr);
        FEditor->RemoveItemListener(this);
    }
    // The steps refer to this history.
    if (!FOwnStack) FStack->clear();
}

void TLxItemUndo::Clear() {
    FOpenStep = nullptr;
    FPending.reset();
    FStack->clear();
}

TLxItemUndo::TCellState TLxItemUndo::StateOf(TLxItemProp* Item) {
    return {Item->Name(), Item->Values()->Lines()};
}

bool TLxItemUndo::TCellState::operator==(const TCellState& Other) const {
    if (Name != Other.Name) return false;
    const auto used = [](const QStringList& Lines) {
        qsizetype n = Lines.size();
        while (n > 0 && Lines[n - 1].isEmpty())
            --n;
        return n;
    };
    const qsizetype n = used(Values);
    return n == used(Other.Values) &&
           std::equal(Values.begin(), Values.begin() + n, Other.Values.begin());
}

void TLxItemUndo::Push(QUndoCommand* Step, bool CellStep) {
    if (!CellStep) FOpenStep = nullptr;
    const QUndoCommand* open = FOpenStep;
    FStack->push(Step); // may join Step to the step on top and delete it
    const int index = FStack->index();
    const QUndoCommand* top = index > 0 ? FStack->command(index - 1) : nullptr;
    if (!CellStep)
        FOpenStep = nullptr;
    else if (top == Step)
        FOpenStep = Step;
    else if (top != open)
        FOpenStep = nullptr; // joined, and the edit came back to where it started
}

// --- What the editor reports ------------------------------------------------------------------

void TLxItemUndo::BeginUserChange() {
    ++FUserChange;
}

void TLxItemUndo::EndUserChange() {
    if (--FUserChange > 0) return;
    FUserChange = 0;
    // What a change that raised left half reported goes.
    FPending.reset();
    FDeleting.reset();
    FJoined.clear();
}

void TLxItemUndo::CellChanging(TLxItemProp* Item, int Column) {
    if (FReplaying || !Item) return;
    if (FPending) {
        // A change inside another (an ellipsis handler's store): one step.
        ++FPending->Depth;
        return;
    }
    FJoined.clear();
    FPending.reset(new TPending{Item, Column, PathOf(Item), StateOf(Item), 1});
}

void TLxItemUndo::CellChanged(TLxItemProp* Item, int Column) {
    if (FReplaying || !FPending || --FPending->Depth > 0) return;
    const std::unique_ptr<TPending> pending = std::move(FPending);
    if (pending->Item != Item || pending->Column != Column) return;
    std::vector<TLxCellStep::TMadeCategory> made;
    for (TLxItemProp* joined : std::as_const(FJoined))
        if (joined != Item && joined->Category())
            made.push_back({PathOf(joined->ParentItem()), joined->Name()});
    FJoined.clear();
    TCellState after = StateOf(Item);
    TLxItemPath path = PathOf(Item);
    if (after == pending->Before && path == pending->Path && made.empty()) return;
    Push(new TLxCellStep(this, Column, std::move(pending->Before), std::move(after),
                         std::move(pending->Path), std::move(path), std::move(made)),
         true);
}

void TLxItemUndo::CellEditEnded() {
    if (!FReplaying) FOpenStep = nullptr;
}

void TLxItemUndo::ItemAdded(TLxItemProp* Item) {
    if (FReplaying || !Item) return;
    Push(new TLxRowStep(this, PathOf(Item)), false);
}

bool TLxItemUndo::ItemDeleting(TLxItemProp* Item) {
    if (FReplaying || !Item) return false;
    FDeleting = std::make_unique<TLxRowStep>(this, Item);
    return true;
}

void TLxItemUndo::ItemTaken(std::unique_ptr<TLxItemProp> Item) {
    if (!FDeleting) return; // not ours: it goes
    FDeleting->Take(std::move(Item));
    Push(FDeleting.release(), false);
}

void TLxItemUndo::ItemDeleted() {
    FDeleting.reset();
}

void TLxItemUndo::ItemsExchanged(int FromIndex, int ToIndex) {
    if (FReplaying) return;
    Push(new TLxExchangeStep(this, FromIndex, ToIndex), false);
}

void TLxItemUndo::ItemNotified(TLxItemProp* Item, TCollectionNotification Action,
                               TLxChangeOrigin Origin) {
    if (Origin == TLxChangeOrigin::Replay || Action == TCollectionNotification::cnDeleting) return;
    if (Origin == TLxChangeOrigin::User) {
        // Items made while a cell's new name takes effect: categories.
        if (FPending && Action == TCollectionNotification::cnAdded) FJoined.insert(Item);
        if (Action == TCollectionNotification::cnExtracting) FJoined.remove(Item);
        return;
    }
    // The program reshaped the tree: the steps no longer fit it.
    if (FStack->count() > 0) Clear();
}
