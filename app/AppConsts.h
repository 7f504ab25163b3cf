#pragma once
// Texts of the main window. Each text appears here once.

#include <QString>

// A text of the table as the window shows it.
inline QString Tr(const char* Text) {
    return QString::fromUtf8(Text);
}

namespace AppConsts {
inline const char* const SCaption = "Brindle INI Editor";
inline const char* const SLoad = "&Load";
inline const char* const SSave = "&Save";
inline const char* const SDiscard = "&Discard";
inline const char* const SOpenTitle = "Open INI File";
inline const char* const SSaveTitle = "Save INI File";
inline const char* const SFilter =
    "Configuration Settings (*.ini)|*.ini|Text File (*.txt)|*.txt|Any File (*.*)|*.*";
inline const char* const SDefaultExt = "ini";
// The Load dialog's filter after those above: the kinds of config files.
inline const char* const SConfigFilter =
    "Config files (*.ini *.conf *.cfg *.cnf *.desktop *.properties *.service *.socket *.timer "
    "*.target *.path *.mount *.network *.netdev *.link *.repo)";
inline const char* const SPathDelimiter = "Display &Hierarchical INI data (e.g., Item.Name)";
inline const char* const SReadOnlyNames = "&Names are Read Only";
inline const char* const SAddDeleteRows = "Allow Add/Delete &Rows (INS and CTRL-DEL)";
inline const char* const SDisplayTitles = "Display Column &Titles";
inline const char* const SKeepLayout = "&Keep the file's layout (sections, comments, blank lines)";
inline const char* const SColPanel = "Col: ";
inline const char* const SRowPanel = "Row: ";
// The status bar's file panel: "Line 12 · UTF-8 · LF".
inline const char* const SLinePanel = "Line %1";
inline const char* const SStatusSeparator = " \u00b7 ";
inline const char* const STextCut =
    "The file \"%s\" contains a NUL byte at byte offset %d. Only the text before it was loaded; "
    "saving the file will drop the rest.";
inline const char* const STextCutKept =
    "The file \"%s\" contains a NUL byte at byte offset %d. Only the text before it was loaded; "
    "saving the file writes the rest back unchanged.";
inline const char* const STextOddByte =
    "The UTF-16 file \"%s\" ends in a single byte at byte offset %d, which is not a whole "
    "character. Only the text before it was loaded; saving the file will drop that byte.";
// The window's title: the file's name, with a mark while it has unsaved
// changes, then the program's name.
inline const char* const STitle = "%s - %s";
inline const char* const SModifiedMark = "*";
inline const char* const SReadOnlyMark = " (read-only)";
// A new file named on the command line whose folder is missing.
inline const char* const SNoSuchFolder = "The folder \"%1\" does not exist.";
inline const char* const SUntitled = "Untitled";
// Asked before unsaved changes would be lost.
inline const char* const SSaveChangesQuestion = "Save changes to %s?";
inline const char* const SSaveChangesDetail = "Changes that are not saved are lost.";
// Saving.
inline const char* const SNothingToSave = "No changes to save.";
inline const char* const SChangedOnDiskQuestion =
    "%s was changed on disk since it was loaded or saved.";
inline const char* const SChangedOnDiskDetail =
    "Overwrite it with the text in the editor, or load it again and give up the changes made "
    "here?";
inline const char* const SOverwrite = "&Overwrite";
inline const char* const SReloadFromDisk = "&Reload";
inline const char* const SDropCutTailQuestion =
    "%s was cut at a NUL byte when it was loaded. Saving it drops the %s bytes from there on.";
inline const char* const SDropOddByteQuestion =
    "%s ended in a single byte that is not a whole UTF-16 character when it was loaded. Saving "
    "it drops that byte.";
inline const char* const SDropCutTailDetail = "Save the file without them?";
inline const char* const SLargeSaveQuestion =
    "Saving %s writes about %s; the file had %s when it was loaded.";
inline const char* const SLargeSaveDetail =
    "In this format every item is a line of its own that repeats the names of all its parents. "
    "Save it anyway?";
inline const char* const SSaveAsUtf8Question =
    "The text holds characters that cannot be stored in %s; save the file as UTF-8?";
inline const char* const SSaveAsUtf8 = "Save as &UTF-8";
// Loading.
inline const char* const SLoadLargeQuestion =
    "%s is %s large. Loading it takes at least as much memory and may take a long time.";
inline const char* const SLoadLargeDetail = "Load it anyway?";
inline const char* const SLoadLarge = "&Load";
inline const char* const SCopyAsideQuestion =
    "A save of %s did not finish (the program ended or the power failed while the file was "
    "written). The file may hold part of the new text and part of the old.";
inline const char* const SCopyAsideDetail =
    "Its old content was kept in \"%s\".\n\n"
    "Restore puts the old content back and loads it (what the file holds now is lost). "
    "Open As It Is loads the file as it is now and deletes the copy. "
    "Cancel loads nothing and leaves both as they are.";
inline const char* const SRestoreCopyAside = "&Restore";
inline const char* const SDiscardCopyAside = "&Open As It Is";
inline const char* const SCutMark = "Cut at a NUL byte: %s bytes not loaded";
inline const char* const SOddByteMark = "Odd last byte not loaded";
// The bar below the grid when a save in the plain format would rewrite
// lines of the file loaded.
inline const char* const SLayoutNotice = "Saving here rewrites the file's layout.";
inline const char* const SLayoutNoticeDetail =
    "Saving %s in this mode rewrites its comments, sections, blank lines or line ends.";
inline const char* const SKeepLayoutAction = "Keep the file's la&yout";
inline const char* const SDismiss = "&Dismiss";
// The bar above the grid when the open file changed on disk.
inline const char* const SChangedOnDisk = "%s has changed on disk.";
inline const char* const SRemovedFromDisk = "%s is no longer on disk.";
inline const char* const SReload = "R&eload";
inline const char* const SIgnore = "&Ignore";
// The recent files beside the Load button.
inline const char* const SRecentFiles = "Recent &Files";
inline const char* const SRecentEntry = "&%s %s";
inline const char* const SClearRecentFiles = "&Clear the List";
inline const char* const SRecentFileMissing =
    "\"%s\" cannot be found. It was removed from the recent files.";
// The command line.
inline const char* const SDescription = "An editor for INI files and other Name=Value text files.";
inline const char* const SFileArgument = "file";
inline const char* const SFileArgumentHelp = "The file to load.";
inline const char* const SFileArgumentSyntax = "[file]";
inline const char* const STooManyFiles = "Only one file can be loaded at a time.";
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
inline const char* const SSettingsRecentFiles = "RecentFiles";
inline const char* const SSettingsGeometry = "Window/Geometry";
// Keeping the layout: the grid's context menu and Ctrl+/.
inline const char* const SCommentOut = "Comment &Out";
inline const char* const STurnOn = "Turn &On";
inline const char* const SShowCommented = "&Show Commented-Out Settings";
// Keeping the layout: the dialog that edits a value over several lines
// (the cell's ellipsis button, Ctrl+Enter), titled with the key's name.
inline const char* const SLinesTitle = "Value of %1";
inline const char* const SLinesHelp = "Each line is a line of the value.";
inline const char* const SLinesNotHeld =
    "These lines cannot go on over the file's continuation lines: a line that reads as a "
    "setting, a comment or a section, or a last line that ends in a backslash, would not stay "
    "part of the value.";
inline const char* const SNoLineBreaks =
    "This file has no values over several lines, so the value must stay on one line.";
// What assistive technology (a screen reader) reads for controls whose
// look says it: the grid, the find bar's parts, the bars beside the grid.
inline const char* const SGridName = "Entries";
inline const char* const SGridDescription = "The file's lines: a name and a value in each row";
inline const char* const SFindBarName = "Find";
inline const char* const SFindTextName = "Find text";
inline const char* const SFindPreviousName = "Previous match";
inline const char* const SFindNextName = "Next match";
inline const char* const SFindCloseName = "Close the find bar";
inline const char* const SFileChangedBarName = "File changed on disk";
inline const char* const SLayoutNoticeBarName = "Layout notice";
inline const char* const SHelpName = "Help";
} // namespace AppConsts
