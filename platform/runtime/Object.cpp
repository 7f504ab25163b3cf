/*
 * Assign and AssignTo work as a double dispatch. A destination that cannot take a source asks the
 * source to copy itself, and when neither side handles the pair, AssignError raises EConvertError
 * naming both classes, with "nil" for a null source.
 */
#include "platform/runtime/Object.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"

void TPersistent::Assign(const TPersistent* Source) {
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* Dest) const {
    Dest->AssignError(this);
}

void TPersistent::AssignError(const TPersistent* Source) const {
    const QString source = Source ? Source->ClassName() : QStringLiteral("nil");
    throw EConvertError(Format(RtlConsts::Tr(RtlConsts::SAssignError), {source, ClassName()}));
}
