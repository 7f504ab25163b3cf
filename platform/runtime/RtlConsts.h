#pragma once
// Message texts of the platform layer. Each text appears here once.

#include <QString>

namespace RtlConsts {
inline const char* const SListIndexError = "List index out of bounds (%d)";
inline const char* const SListCapacityError = "List capacity out of bounds (%d)";
inline const char* const SAssignError = "Cannot assign a %s to a %s";
inline const char* const SFOpenError = "Cannot open file \"%s\". %s";
inline const char* const SFCreateError = "Cannot create file \"%s\". %s";
inline const char* const SFRemoveError = "Cannot remove file \"%s\". %s";
inline const char* const SSortedListError = "Operation not allowed on sorted list";
inline const char* const SDuplicateString = "String list does not allow duplicates";
inline const char* const SInvalidPropertyValue = "Invalid property value";
inline const char* const SResNotFound = "Resource %s not found";
inline const char* const SGridIndexOutOfRange = "Grid index out of range";
inline const char* const SFixedColTooBig = "Fixed column count must be less than column count";
inline const char* const SFixedRowTooBig = "Fixed row count must be less than row count";
} // namespace RtlConsts

// Fills %s and %d placeholders in order, the way the message table is written.
QString Format(const char* pattern, std::initializer_list<QString> args);
QString Format(const char* pattern, int value);
