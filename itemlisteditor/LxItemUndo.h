#pragma once
// Undo and redo of what the user changes through an item list editor, on a
// QUndoStack: one step per edited cell (all the typing of one visit, a
// pick-list choice, the ellipsis button's result), per renamed item, per
// row added, per row deleted with its subtree and per row dragged to
// another place. What the program changes
// itself is not recorded; when the program reshapes the tree (loads a file,
// adds or removes items from code) the history no longer fits it and is
// cleared, and the stack is clean again.
//
// Use:
//     TLxItemUndo undo(editor);                  // listens to editor
//     undo.Stack()->createUndoAction(menu);      // Ctrl+Z
//     undo.Stack()->createRedoAction(menu);      // Ctrl+Y / Ctrl+Shift+Z
//     connect(undo.Stack(), &QUndoStack::cleanChanged, ...);  // modified mark
//     undo.Stack()->setClean();                  // after saving
//     undo.Clear();                              // forget the history
//
// Steps find their items by position (the chain of indexes from the top
// collection). A deleted row's item is taken out of the tree whole and kept
// by its step, so undoing the deletion puts back the very item, with all it
// holds; a layout document sees it move out and back, and keeps its lines.
// Steps change the tree through the item model's own operations, so the
// editor's rows and an item listener hear them as usual, and the changed
// cell becomes the current one. A step whose items are not where it left
// them does nothing and is dropped.

#include "itemlisteditor/LxUserChanges.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QUndoCommand;
class QUndoStack;
class TLxCustomItemListEditor;
class TLxItemProps;
class TLxRowStep;

// An item's place in the tree: its index, its parent's index and so on up
// to the top collection, top first.
using TLxItemPath = std::vector<int>;

class TLxItemUndo : public TLxUserChangeListener, public TLxItemListener {
public:
    // Becomes Editor's user change listener and one of its item listeners
    // (the program's reshaping of the tree clears the history). Without a Stack the history
    // makes and owns its own; a given one must outlive the history.
    explicit TLxItemUndo(TLxCustomItemListEditor* Editor, QUndoStack* Stack = nullptr);
    ~TLxItemUndo() override;
    TLxItemUndo(const TLxItemUndo&) = delete;
    TLxItemUndo& operator=(const TLxItemUndo&) = delete;

    TLxCustomItemListEditor* Editor() const { return FEditor; }
    QUndoStack* Stack() const { return FStack; }
    // Forgets every step; the stack is clean afterwards.
    void Clear();
    // True while a step is undone or redone.
    bool Replaying() const { return FReplaying; }

    // Places and items.
    static TLxItemPath PathOf(const TLxItemProp* Item);
    // The item at Path under Top, nullptr when there is none.
    static TLxItemProp* ItemAt(const TLxItemProps* Top, const TLxItemPath& Path);

    // TLxUserChangeListener.
    void BeginUserChange() override;
    void EndUserChange() override;
    void CellChanging(TLxItemProp* Item, int Column) override;
    void CellChanged(TLxItemProp* Item, int Column) override;
    void CellEditEnded() override;
    void ItemAdded(TLxItemProp* Item) override;
    bool ItemDeleting(TLxItemProp* Item) override;
    void ItemTaken(std::unique_ptr<TLxItemProp> Item) override;
    void ItemDeleted() override;
    void ItemsExchanged(int FromIndex, int ToIndex) override;

    // TLxItemListener.
    void ItemNotified(TLxItemProp* Item, TCollectionNotification Action,
                      TLxChangeOrigin Origin) override;
    void ItemUpdated(TLxItemProp*, TLxChangeOrigin) override {}

private:
    class TReplayScope;
    friend class TLxCellStep;
    friend class TLxRowStep;
    friend class TLxExchangeStep;
    friend class TReplayScope;

    // What a cell edit changes of an item. States compare equal when they
    // differ only in empty value strings at the end (a value list fitted
    // to the value columns).
    struct TCellState {
        QString Name;
        QStringList Values;
        bool operator==(const TCellState& Other) const;
    };
    static TCellState StateOf(TLxItemProp* Item);

    // Pushes a step that is already done; a cell step may join the open one.
    void Push(QUndoCommand* Step, bool CellStep);

    QPointer<TLxCustomItemListEditor> FEditor;
    std::unique_ptr<QUndoStack> FOwnStack;
    QUndoStack* FStack;
    // Depth of the user change brackets.
    int FUserChange = 0;
    bool FReplaying = false;
    // The last step pushed when it is an edit of a cell the user is still
    // in: further typing there joins it. Never dereferenced.
    const QUndoCommand* FOpenStep = nullptr;
    // The cell edit reported by CellChanging, until CellChanged.
    struct TPending {
        TLxItemProp* Item = nullptr;
        int Column = 0;
        TLxItemPath Path;
        TCellState Before;
        int Depth = 0;
    };
    std::unique_ptr<TPending> FPending;
    // Items that joined the tree during the current user change (category
    // items made for a renamed item), while they stay.
    QSet<TLxItemProp*> FJoined;
    // The deletion reported by ItemDeleting, until the item is taken.
    std::unique_ptr<TLxRowStep> FDeleting;
};
