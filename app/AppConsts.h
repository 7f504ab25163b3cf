#pragma once
// Texts of the main window. Each text appears here once.

namespace AppConsts {
inline const char* const SCaption = "Brindle INI Editor";
inline const char* const SLoad = "&Load";
inline const char* const SSave = "&Save";
inline const char* const SOpenTitle = "Open INI File";
inline const char* const SSaveTitle = "Save INI File";
inline const char* const SFilter =
    "Configuration Settings (*.ini)|*.ini|Text File (*.txt)|*.txt|Any File (*.*)|*.*";
inline const char* const SDefaultExt = "ini";
inline const char* const SPathDelimiter = "Display &Hierarchical INI data (e.g., Item.Name)";
inline const char* const SReadOnlyNames = "&Names are Read Only";
inline const char* const SAddDeleteRows = "Allow Add/Delete &Rows (INS and CTRL-DEL)";
inline const char* const SDisplayTitles = "Display Column &Titles";
inline const char* const SColPanel = "Col: ";
inline const char* const SRowPanel = "Row: ";
inline const char* const STextCut =
    "The file \"%s\" contains a NUL byte at byte offset %d. Only the text before it was loaded; "
    "saving the file will drop the rest.";
} // namespace AppConsts
