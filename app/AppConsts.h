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
inline const char* const SKeepLayout = "&Keep the file's layout (sections, comments, blank lines)";
inline const char* const SColPanel = "Col: ";
inline const char* const SRowPanel = "Row: ";
inline const char* const STextCut =
    "The file \"%s\" contains a NUL byte at byte offset %d. Only the text before it was loaded; "
    "saving the file will drop the rest.";
inline const char* const STextCutKept =
    "The file \"%s\" contains a NUL byte at byte offset %d. Only the text before it was loaded; "
    "saving the file writes the rest back unchanged.";
inline const char* const SReloadQuestion =
    "Load \"%s\" again in the other mode? Changes that were not saved are lost.";
// The find bar (Ctrl+F).
inline const char* const SFindLabel = "Find:";
inline const char* const SFindNext = "Next match (Enter, F3)";
inline const char* const SFindPrevious = "Previous match (Shift+Enter, Shift+F3)";
inline const char* const SFindClose = "Close (Escape)";
inline const char* const SFindNotFound = "Not found";
inline const char* const SFindWrappedToTop = "Reached the end, continued from the top";
inline const char* const SFindWrappedToBottom = "Reached the top, continued from the bottom";
// Where the window keeps the state of its options between runs (QSettings).
inline const char* const SSettingsOrganization = "Brindle";
inline const char* const SSettingsApplication = "brindle-ini-editor";
inline const char* const SSettingsKeepLayout = "Options/KeepLayout";
} // namespace AppConsts
