#pragma once
// Message texts of the platform layer. Each text appears here once.

#include <QCoreApplication>
#include <QString>

namespace RtlConsts {
// A text of this table in the user's language (as written here when the
// program installed no catalogue that has it).
inline QString Tr(const char* Text) {
    return QCoreApplication::translate("RtlConsts", Text);
}

inline const char* const SListIndexError =
    QT_TRANSLATE_NOOP("RtlConsts", "List index out of bounds (%d)");
inline const char* const SListCapacityError =
    QT_TRANSLATE_NOOP("RtlConsts", "List capacity out of bounds (%d)");
inline const char* const SAssignError =
    QT_TRANSLATE_NOOP("RtlConsts", "Cannot assign a %s to a %s");
inline const char* const SFOpenError =
    QT_TRANSLATE_NOOP("RtlConsts", "Cannot open file \"%s\". %s");
inline const char* const SFCreateError =
    QT_TRANSLATE_NOOP("RtlConsts", "Cannot create file \"%s\". %s");
inline const char* const SFRemoveError =
    QT_TRANSLATE_NOOP("RtlConsts", "Cannot remove file \"%s\". %s");
inline const char* const SSortedListError =
    QT_TRANSLATE_NOOP("RtlConsts", "Operation not allowed on sorted list");
inline const char* const SDuplicateString =
    QT_TRANSLATE_NOOP("RtlConsts", "String list does not allow duplicates");
inline const char* const SInvalidPropertyValue =
    QT_TRANSLATE_NOOP("RtlConsts", "Invalid property value");
inline const char* const SResNotFound = QT_TRANSLATE_NOOP("RtlConsts", "Resource %s not found");
inline const char* const SGridIndexOutOfRange =
    QT_TRANSLATE_NOOP("RtlConsts", "Grid index out of range");
inline const char* const SFixedColTooBig =
    QT_TRANSLATE_NOOP("RtlConsts", "Fixed column count must be less than column count");
inline const char* const SFixedRowTooBig =
    QT_TRANSLATE_NOOP("RtlConsts", "Fixed row count must be less than row count");
// Why a file cannot be read or saved, besides the system's error texts.
inline const char* const SIsFolder = QT_TRANSLATE_NOOP("RtlConsts", "Is a folder");
inline const char* const SNotRegularFile =
    QT_TRANSLATE_NOOP("RtlConsts", "Not a regular file but %s");
inline const char* const SKindFifo = QT_TRANSLATE_NOOP("RtlConsts", "a FIFO (named pipe)");
inline const char* const SKindSocket = QT_TRANSLATE_NOOP("RtlConsts", "a socket");
inline const char* const SKindCharDevice = QT_TRANSLATE_NOOP("RtlConsts", "a character device");
inline const char* const SKindBlockDevice = QT_TRANSLATE_NOOP("RtlConsts", "a block device");
inline const char* const SKindSymLink = QT_TRANSLATE_NOOP("RtlConsts", "a symbolic link");
inline const char* const SKindSpecial = QT_TRANSLATE_NOOP("RtlConsts", "a special file");
inline const char* const SNoCacheFolder = QT_TRANSLATE_NOOP(
    "RtlConsts", "The folder cannot be written, and there is no cache folder for the new content "
                 "or a copy of the old");
inline const char* const SReplacedWhileSaving =
    QT_TRANSLATE_NOOP("RtlConsts", "Another file was put in its place while it was being saved");
// An error that is not an exception of this system.
inline const char* const SUnknownError = QT_TRANSLATE_NOOP("RtlConsts", "Unknown error");
} // namespace RtlConsts

// Fills %s and %d placeholders in order, the way the message table is
// written. The pattern is a table's text in the user's language (the
// table's Tr); an untranslated text cannot be passed by mistake.
QString Format(const QString& pattern, std::initializer_list<QString> args);
QString Format(const QString& pattern, int value);
QString Format(const char* pattern, std::initializer_list<QString> args) = delete;
QString Format(const char* pattern, int value) = delete;
