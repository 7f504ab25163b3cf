#pragma once
// Ordered pointer lists with push, pop and peek, and the first-in-first-out
// queue built on them. Entries are pointer-sized values the list does not
// own; callers may store plain integers in them (the matcher stores state
// indices).

#include "platform/runtime/List.h"

#include <QCoreApplication>

// Message texts of this unit.
namespace StructuresConsts {
// A text of this table in the user's language.
inline QString Tr(const char* Text) {
    return QCoreApplication::translate("StructuresConsts", Text);
}
inline const char* const SListIsEmpty = QT_TRANSLATE_NOOP("StructuresConsts", "List is empty");
inline const char* const SAssignError =
    QT_TRANSLATE_NOOP("StructuresConsts", "Error assigning %s to %s");
} // namespace StructuresConsts

class TQOrderedList : public TList {
public:
    TQOrderedList() = default;
    QString ClassName() const override { return QStringLiteral("TQOrderedList"); }

    // Copies the entries of Source, in order, when it is a pointer list (of
    // any class derived from TList). Any other source, or none, raises
    // EConvertError "Error assigning %s to %s" and leaves the list unchanged.
    virtual void Assign(const TObject* Source);

    // Removes and returns the entry that is next in the list's order.
    virtual Pointer Pop() = 0;
    // Adds Item in the list's order and returns the index it received.
    virtual int Push(Pointer Item) = 0;
    // Returns the entry Pop would return, without removing it.
    virtual Pointer Peek() = 0;

    bool IsEmpty() const { return Count() == 0; }

protected:
    // Raises EListError "List is empty" when there is nothing to pop or peek.
    void CheckNotEmpty() const;
};

// First in, first out: the head is index 0, the tail index Count() - 1.
class TQQueue : public TQOrderedList {
public:
    TQQueue() = default;
    QString ClassName() const override { return QStringLiteral("TQQueue"); }

    Pointer Pop() override;
    int Push(Pointer Item) override;
    Pointer Peek() override;
};
