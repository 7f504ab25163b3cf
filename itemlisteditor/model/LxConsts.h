#pragma once
// Message texts of the item list editor. Each text appears here once.

namespace LxConsts {
inline const char* const SPropertyNotUnique = "Property name is not unique: %s";
inline const char* const SPropertyNotFound = "Property not found: %s";
inline const char* const SInvalidPropertyValue = "\"%s\" is not a valid property value";
inline const char* const SPropertyTitle = "Property";
inline const char* const SValueTitle = "Value";
inline const char* const SMiscellaneous = "Miscellaneous";
} // namespace LxConsts
