#pragma once
// Message texts of the item list editor. Each text appears here once.

#include <QCoreApplication>
#include <QString>

namespace LxConsts {
// A text of this table in the user's language (as written here when the
// program installed no catalogue that has it).
inline QString Tr(const char* Text) {
    return QCoreApplication::translate("LxConsts", Text);
}

inline const char* const SPropertyNotUnique =
    QT_TRANSLATE_NOOP("LxConsts", "Property name is not unique: %s");
inline const char* const SPropertyNotFound =
    QT_TRANSLATE_NOOP("LxConsts", "Property not found: %s");
inline const char* const SInvalidPropertyValue =
    QT_TRANSLATE_NOOP("LxConsts", "\"%s\" is not a valid property value");
inline const char* const SPropertyTitle = QT_TRANSLATE_NOOP("LxConsts", "Property");
inline const char* const SValueTitle = QT_TRANSLATE_NOOP("LxConsts", "Value");
inline const char* const SMiscellaneous = QT_TRANSLATE_NOOP("LxConsts", "Miscellaneous");
// The undo steps of the grid's edits.
inline const char* const SUndoRename = QT_TRANSLATE_NOOP("LxConsts", "Rename");
inline const char* const SUndoEditValue = QT_TRANSLATE_NOOP("LxConsts", "Edit value");
inline const char* const SUndoAddRow = QT_TRANSLATE_NOOP("LxConsts", "Add row");
inline const char* const SUndoDeleteRow = QT_TRANSLATE_NOOP("LxConsts", "Delete row");
inline const char* const SUndoMoveRow = QT_TRANSLATE_NOOP("LxConsts", "Move row");
} // namespace LxConsts
