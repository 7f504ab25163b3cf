#pragma once
// Texts of the main window. Each text appears here once. What the user
// reads is marked for translation (context "AppConsts"); the settings' keys
// and the marks that are the same in every language are not.

#include "platform/runtime/RtlConsts.h"

#include <QCoreApplication>
#include <QString>

// A text of the table as the window shows it: in the user's language when
// the program's catalogue has it (app/Translations.h), else as written here.
// The table's texts are marked for lupdate with the context "AppConsts".
inline QString Tr(const char* Text) {
    return QCoreApplication::translate("AppConsts", Text);
}

// A text of the table, as Tr gives it, with its %s placeholders filled in order.
inline QString TrFormat(const char* Text, std::initializer_list<QString> Args) {
    return Format(Tr(Text), Args);
}

namespace AppConsts {
inline const char* const SCaption = QT_TRANSLATE_NOOP("AppConsts", "Brindle INI Editor");
inline const char* const SLoad = QT_TRANSLATE_NOOP("AppConsts", "&Load");
inline const char* const SSave = QT_TRANSLATE_NOOP("AppConsts", "&Save");
inline const char* const SDiscard = QT_TRANSLATE_NOOP("AppConsts", "&Discard");
inline const char* const SOpenTitle = QT_TRANSLATE_NOOP("AppConsts", "Open INI File");
inline const char* const SSaveTitle = QT_TRANSLATE_NOOP("AppConsts", "Save INI File");
inline const char* const SFilter = QT_TRANSLATE_NOOP(
    "AppConsts", "Configuration Settings (*.ini)|*.ini|Text File (*.txt)|*.txt|Any File (*.*)|*.*");
inline const char* const SDefaultExt = "ini";
// The Load dialog's filter after those above: the kinds of config files.
inline const char* const SConfigFilter = QT_TRANSLATE_NOOP(
    "AppConsts",
    "Config files (*.ini *.conf *.cfg *.cnf *.desktop *.properties *.service *.socket *.timer "
    "*.target *.path *.mount *.network *.netdev *.link *.repo)");
inline const char* const SPathDelimiter =
    QT_TRANSLATE_NOOP("AppConsts", "Display &Hierarchical INI data (e.g., Item.Name)");
inline const char* const SReadOnlyNames = QT_TRANSLATE_NOOP("AppConsts", "&Names are Read Only");
inline const char* const SAddDeleteRows =
    QT_TRANSLATE_NOOP("AppConsts", "Allow Add/Delete &Rows (INS and CTRL-DEL)");
inline const char* const SDisplayTitles = QT_TRANSLATE_NOOP("AppConsts", "Display Column &Titles");
inline const char* const SKeepLayout =
    QT_TRANSLATE_NOOP("AppConsts", "&Keep the file's layout (sections, comments, blank lines)");
inline const char* const SColPanel = QT_TRANSLATE_NOOP("AppConsts", "Col: ");
inline const char* const SRowPanel = QT_TRANSLATE_NOOP("AppConsts", "Row: ");
// The status bar's file panel: "Line 12 · UTF-8 · LF".
inline const char* const SLinePanel = QT_TRANSLATE_NOOP("AppConsts", "Line %1");
inline const char* const SStatusSeparator = " \u00b7 ";
inline const char* const STextCut = QT_TRANSLATE_NOOP(
    "AppConsts",
    "The file \"%s\" contains a NUL byte at byte offset %d. Only the text before it was loaded; "
    "saving the file will drop the rest.");
inline const char* const STextCutKept = QT_TRANSLATE_NOOP(
    "AppConsts",
    "The file \"%s\" contains a NUL byte at byte offset %d. Only the text before it was loaded; "
    "saving the file writes the rest back unchanged.");
inline const char* const STextOddByte = QT_TRANSLATE_NOOP(
    "AppConsts",
    "The UTF-16 file \"%s\" ends in a single byte at byte offset %d, which is not a whole "
    "character. Only the text before it was loaded; saving the file will drop that byte.");
// The window's title: the file's name, with a mark while it has unsaved
// changes, then the program's name.
inline const char* const STitle = QT_TRANSLATE_NOOP("AppConsts", "%s - %s");
inline const char* const SModifiedMark = "*";
inline const char* const SReadOnlyMark = QT_TRANSLATE_NOOP("AppConsts", " (read-only)");
// A new file named on the command line whose folder is missing.
inline const char* const SNoSuchFolder =
    QT_TRANSLATE_NOOP("AppConsts", "The folder \"%1\" does not exist.");
inline const char* const SUntitled = QT_TRANSLATE_NOOP("AppConsts", "Untitled");
// Asked before unsaved changes would be lost.
inline const char* const SSaveChangesQuestion =
    QT_TRANSLATE_NOOP("AppConsts", "Save changes to %s?");
inline const char* const SSaveChangesDetail =
    QT_TRANSLATE_NOOP("AppConsts", "Changes that are not saved are lost.");
// Saving.
inline const char* const SNothingToSave = QT_TRANSLATE_NOOP("AppConsts", "No changes to save.");
inline const char* const SChangedOnDiskQuestion =
    QT_TRANSLATE_NOOP("AppConsts", "%s was changed on disk since it was loaded or saved.");
inline const char* const SChangedOnDiskDetail = QT_TRANSLATE_NOOP(
    "AppConsts",
    "Overwrite it with the text in the editor, or load it again and give up the changes made "
    "here?");
inline const char* const SOverwrite = QT_TRANSLATE_NOOP("AppConsts", "&Overwrite");
inline const char* const SReloadFromDisk = QT_TRANSLATE_NOOP("AppConsts", "&Reload");
inline const char* const SDropCutTailQuestion = QT_TRANSLATE_NOOP(
    "AppConsts",
    "%s was cut at a NUL byte when it was loaded. Saving it drops the %s bytes from there on.");
inline const char* const SDropOddByteQuestion = QT_TRANSLATE_NOOP(
    "AppConsts",
    "%s ended in a single byte that is not a whole UTF-16 character when it was loaded. Saving "
    "it drops that byte.");
inline const char* const SDropCutTailDetail =
    QT_TRANSLATE_NOOP("AppConsts", "Save the file without them?");
inline const char* const SLargeSaveQuestion = QT_TRANSLATE_NOOP(
    "AppConsts", "Saving %s writes about %s; the file had %s when it was loaded.");
inline const char* const SLargeSaveDetail = QT_TRANSLATE_NOOP(
    "AppConsts",
    "In this format every item is a line of its own that repeats the names of all its parents. "
    "Save it anyway?");
inline const char* const SSaveAsUtf8Question = QT_TRANSLATE_NOOP(
    "AppConsts", "The text holds characters that cannot be stored in %s; save the file as UTF-8?");
inline const char* const SSaveAsUtf8 = QT_TRANSLATE_NOOP("AppConsts", "Save as &UTF-8");
// Loading.
inline const char* const SLoadLargeQuestion = QT_TRANSLATE_NOOP(
    "AppConsts",
    "%s is %s large. Loading it takes at least as much memory and may take a long time.");
inline const char* const SLoadLargeDetail = QT_TRANSLATE_NOOP("AppConsts", "Load it anyway?");
inline const char* const SLoadLarge = QT_TRANSLATE_NOOP("AppConsts", "&Load");
inline const char* const SCopyAsideQuestion = QT_TRANSLATE_NOOP(
    "AppConsts",
    "A save of %s did not finish (the program ended or the power failed while the file was "
    "written). The file may hold part of the new text and part of the old.");
inline const char* const SCopyAsideDetail = QT_TRANSLATE_NOOP(
    "AppConsts",
    "Its old content was kept in \"%s\".\n\n"
    "Restore puts the old content back and loads it (what the file holds now is lost). "
    "Open As It Is loads the file as it is now and deletes the copy. "
    "Cancel loads nothing and leaves both as they are.");
inline const char* const SRestoreCopyAside = QT_TRANSLATE_NOOP("AppConsts", "&Restore");
inline const char* const SDiscardCopyAside = QT_TRANSLATE_NOOP("AppConsts", "&Open As It Is");
inline const char* const SCutMark =
    QT_TRANSLATE_NOOP("AppConsts", "Cut at a NUL byte: %s bytes not loaded");
inline const char* const SOddByteMark = QT_TRANSLATE_NOOP("AppConsts", "Odd last byte not loaded");
// The bar below the grid when a save in the plain format would rewrite
// lines of the file loaded.
inline const char* const SLayoutNotice =
    QT_TRANSLATE_NOOP("AppConsts", "Saving here rewrites the file's layout.");
inline const char* const SLayoutNoticeDetail = QT_TRANSLATE_NOOP(
    "AppConsts",
    "Saving %s in this mode rewrites its comments, sections, blank lines or line ends.");
inline const char* const SKeepLayoutAction =
    QT_TRANSLATE_NOOP("AppConsts", "Keep the file's la&yout");
inline const char* const SDismiss = QT_TRANSLATE_NOOP("AppConsts", "&Dismiss");
// The bar above the grid when the open file changed on disk.
inline const char* const SChangedOnDisk = QT_TRANSLATE_NOOP("AppConsts", "%s has changed on disk.");
inline const char* const SRemovedFromDisk =
    QT_TRANSLATE_NOOP("AppConsts", "%s is no longer on disk.");
inline const char* const SReload = QT_TRANSLATE_NOOP("AppConsts", "R&eload");
inline const char* const SIgnore = QT_TRANSLATE_NOOP("AppConsts", "&Ignore");
// The recent files beside the Load button.
inline const char* const SRecentFiles = QT_TRANSLATE_NOOP("AppConsts", "Recent &Files");
inline const char* const SRecentEntry = "&%s %s";
inline const char* const SClearRecentFiles = QT_TRANSLATE_NOOP("AppConsts", "&Clear the List");
inline const char* const SRecentFileMissing =
    QT_TRANSLATE_NOOP("AppConsts", "\"%s\" cannot be found. It was removed from the recent files.");
// The command line.
inline const char* const SDescription =
    QT_TRANSLATE_NOOP("AppConsts", "An editor for INI files and other Name=Value text files.");
inline const char* const SFileArgument = QT_TRANSLATE_NOOP("AppConsts", "file");
inline const char* const SFileArgumentHelp = QT_TRANSLATE_NOOP("AppConsts", "The file to load.");
inline const char* const SFileArgumentSyntax = QT_TRANSLATE_NOOP("AppConsts", "[file]");
inline const char* const STooManyFiles =
    QT_TRANSLATE_NOOP("AppConsts", "Only one file can be loaded at a time.");
// The find bar (Ctrl+F).
inline const char* const SFindLabel = QT_TRANSLATE_NOOP("AppConsts", "Find:");
inline const char* const SFindNext = QT_TRANSLATE_NOOP("AppConsts", "Next match (Enter, F3)");
inline const char* const SFindPrevious =
    QT_TRANSLATE_NOOP("AppConsts", "Previous match (Shift+Enter, Shift+F3)");
inline const char* const SFindClose = QT_TRANSLATE_NOOP("AppConsts", "Close (Escape)");
inline const char* const SFindNotFound = QT_TRANSLATE_NOOP("AppConsts", "Not found");
inline const char* const SFindWrappedToTop =
    QT_TRANSLATE_NOOP("AppConsts", "Reached the end, continued from the top");
inline const char* const SFindWrappedToBottom =
    QT_TRANSLATE_NOOP("AppConsts", "Reached the top, continued from the bottom");
// Where the window keeps the state of its options between runs (QSettings).
inline const char* const SSettingsOrganization = "Brindle";
inline const char* const SSettingsApplication = "brindle-ini-editor";
inline const char* const SSettingsKeepLayout = "Options/KeepLayout";
inline const char* const SSettingsRecentFiles = "RecentFiles";
inline const char* const SSettingsGeometry = "Window/Geometry";
// Keeping the layout: the grid's context menu and Ctrl+/.
inline const char* const SCommentOut = QT_TRANSLATE_NOOP("AppConsts", "Comment &Out");
inline const char* const STurnOn = QT_TRANSLATE_NOOP("AppConsts", "Turn &On");
inline const char* const SShowCommented =
    QT_TRANSLATE_NOOP("AppConsts", "&Show Commented-Out Settings");
// Keeping the layout: the dialog that edits a value over several lines
// (the cell's ellipsis button, Ctrl+Enter), titled with the key's name.
inline const char* const SLinesTitle = QT_TRANSLATE_NOOP("AppConsts", "Value of %1");
inline const char* const SLinesHelp =
    QT_TRANSLATE_NOOP("AppConsts", "Each line is a line of the value.");
inline const char* const SLinesNotHeld = QT_TRANSLATE_NOOP(
    "AppConsts",
    "These lines cannot go on over the file's continuation lines: a line that reads as a "
    "setting, a comment or a section, or a last line that ends in a backslash, would not stay "
    "part of the value.");
inline const char* const SNoLineBreaks = QT_TRANSLATE_NOOP(
    "AppConsts", "This file has no values over several lines, so the value must stay on one line.");
// What assistive technology (a screen reader) reads for controls whose
// look says it: the grid, the find bar's parts, the bars beside the grid.
inline const char* const SGridName = QT_TRANSLATE_NOOP("AppConsts", "Entries");
inline const char* const SGridDescription =
    QT_TRANSLATE_NOOP("AppConsts", "The file's lines: a name and a value in each row");
inline const char* const SFindBarName = QT_TRANSLATE_NOOP("AppConsts", "Find");
inline const char* const SFindTextName = QT_TRANSLATE_NOOP("AppConsts", "Find text");
inline const char* const SFindPreviousName = QT_TRANSLATE_NOOP("AppConsts", "Previous match");
inline const char* const SFindNextName = QT_TRANSLATE_NOOP("AppConsts", "Next match");
inline const char* const SFindCloseName = QT_TRANSLATE_NOOP("AppConsts", "Close the find bar");
inline const char* const SFileChangedBarName =
    QT_TRANSLATE_NOOP("AppConsts", "File changed on disk");
inline const char* const SLayoutNoticeBarName = QT_TRANSLATE_NOOP("AppConsts", "Layout notice");
inline const char* const SHelpName = QT_TRANSLATE_NOOP("AppConsts", "Help");
// The help text beside the grid, a resource of the program: a catalogue
// names the help text in its own language (app/app.qrc).
inline const char* const SHelpFile = QT_TRANSLATE_NOOP("AppConsts", ":/app/help.txt");
} // namespace AppConsts
