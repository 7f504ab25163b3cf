/*
 * Assign refills the list from any TList and raises EConvertError for other sources, naming a null
 * one nil. TQQueue appends with Push and reads index 0 with Pop and Peek, so items leave in the
 * order they arrived. Pop and Peek raise EListError on an empty queue.
 */
#include "support/Structures.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"

void TQOrderedList::Assign(const TObject* Source) {
    const auto* source = dynamic_cast<const TList*>(Source);
    if (!source) {
        const QString sourceName = Source ? Source->ClassName() : QStringLiteral("nil");
        throw EConvertError(Format(StructuresConsts::Tr(StructuresConsts::SAssignError),
                                   {sourceName, ClassName()}));
    }
    // Returning before Clear keeps self-assignment from emptying the source.
    if (source == this) return;
    Clear();
    for (Pointer entry : source->List())
        Add(entry);
}

void TQOrderedList::CheckNotEmpty() const {
    if (IsEmpty()) throw EListError(StructuresConsts::Tr(StructuresConsts::SListIsEmpty));
}

Pointer TQQueue::Pop() {
    CheckNotEmpty();
    Pointer head = Items(0);
    Delete(0);
    return head;
}

int TQQueue::Push(Pointer Item) {
    return Add(Item);
}

Pointer TQQueue::Peek() {
    CheckNotEmpty();
    return Items(0);
}
