#pragma once
// The edit session under the window: the file being edited and the rules
// around it, without a widget. It owns the current file, the document that
// loads and saves the tree in its format (the line view, or the document
// that keeps the file's layout: switching the mode replaces that one
// object), the modified state, the file's state on disk when it was loaded
// or saved, the undo history of the user's changes, and the recent files.
// The window keeps the widgets and the questions and asks the session;
// headless tools (the benchmark driver) use the session the same way.
//
// The session is one of the tree's item listeners. Changes that reach it
// count by their origin (TLxChangeOrigin): the user's through the undo
// history (the document is modified while the history stands elsewhere
// than where it was loaded or saved, so typing back to the original or
// undoing back to the saved state leaves it unmodified), the program's own
// always (a value set from code), undo and redo only through the history.
// What the session itself does to the tree (a load, OnLoaded) is no change.

#include "itemlisteditor/model/LxItemOwner.h"
#include "platform/runtime/TextCodec.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSettings;
class QUndoStack;
class TLxDocument;
class TLxItemStrings;
class TLxLayoutDocument;
class TRecentFiles;

// The answers to the question asked before unsaved changes would be lost.
enum class TSaveAnswer { Save, Discard, Cancel };

// What the current file is on disk compared with the session's stamp.
enum class TDiskChange { None, Changed, Removed };

// The answers when a save finds the file changed on disk.
enum class TDiskAnswer { Overwrite, Reload, Cancel };

// The questions a save asks before it writes, each only when it applies.
// A question left empty lets the save go on.
struct TSaveQuestions {
    // The file changed on disk since it was loaded or saved (Name is the
    // file's name).
    std::function<TDiskAnswer(const QString& Name)> DiskChanged;
    // The file's text was cut at a NUL when it was loaded: the save drops
    // the Bytes bytes from there on. True saves.
    std::function<bool(const QString& Name, qint64 Bytes)> DropCutTail;
    // The text holds characters that Encoding (the file's, by its name)
    // cannot store. True saves the file as UTF-8.
    std::function<bool(const QString& Encoding)> SaveAsUtf8;
    // The save would write SavedBytes, many times the LoadedBytes of the
    // file loaded (see TEditSession::IsLargeSave). True saves.
    std::function<bool(const QString& Name, qint64 LoadedBytes, qint64 SavedBytes)> LargeSave;
};

// How a save with questions ended.
enum class TSaveOutcome { Saved, Cancelled, Reloaded };

// The answers when a load finds a copy aside that an unfinished save left
// (see TSaveFileWriter): put the old content back and load it; load the
// file as it is and remove the copy; or load nothing and leave both.
enum class TCopyAsideAnswer { Restore, Discard, Cancel };

// The questions a load asks before it reads, each only when it applies. A
// question left empty lets the load go on, writing and removing nothing.
struct TLoadQuestions {
    // The file is larger than TEditSession::LargeFileLimit (Bytes bytes).
    // True loads it.
    std::function<bool(const QString& Name, qint64 Bytes)> LoadLarge;
    // A save of the file written in place did not finish (the program was
    // killed, the power failed): the file may hold part of the new content
    // and part of the old, whose copy Copy holds. Left empty, the file is
    // loaded as it is and the copy stays (CopyAside names it).
    std::function<TCopyAsideAnswer(const QString& Name, const QString& Copy)> CopyAsideFound;
};

// How a load with questions ended.
enum class TLoadOutcome { Loaded, Cancelled };

// An encoding's name for the user ("UTF-8", "ISO 8859-1", "UTF-16LE").
QString TextEncodingName(TTextEncoding Encoding);

// The program's settings between runs (QSettings under the program's name).
QSettings AppSettings();
// A yes/no setting: only "true" and "false" (as written back) count; a
// missing or hand-garbled value gives Default.
bool StoredBool(const QSettings& Settings, const QString& Key, bool Default);

class TEditSession : public QObject, private TLxItemListener {
    Q_OBJECT
public:
    // Owner holds the tree; Lines is its line view, the plain format.
    TEditSession(TLxItemOwner* Owner, TLxItemStrings* Lines, bool KeepLayout = false,
                 QObject* Parent = nullptr);
    ~TEditSession() override;

    TLxItemOwner* Owner() const { return FOwner; }

    // The document in the current format, never nullptr.
    TLxDocument* Document() const { return FDocument.get(); }
    // The document that keeps the file's layout; nullptr in the plain mode.
    TLxLayoutDocument* LayoutDocument() const;
    bool KeepLayout() const;
    // Changes the format. With a current file, the file is loaded again in
    // the new format (ask about unsaved changes first); when it cannot be
    // read the format stays as it was and the error is raised. Without a
    // file, an empty tree is taken over as an empty file.
    void SetKeepLayout(bool Keep);

    // The file last loaded or saved, absolute and clean; empty before.
    QString CurrentFile() const { return FCurrentFile; }
    // Whether the current file is on disk (a new file is not until saved).
    bool IsOnDisk() const { return FDiskStamp.Exists; }
    // Whether the current file is on disk and may not be written (a save
    // to it would be refused).
    bool IsReadOnly() const { return FReadOnly; }
    // Starts a new, empty file named FileName, not yet on disk: the items
    // go, and FileName is current and unmodified; saving writes it. A name
    // whose folder does not exist raises EFOpenError and changes nothing.
    void StartNew(const QString& FileName);
    // The current file's name for the user: "Untitled" while there is none.
    QString DisplayName() const;

    // Loads FileName in the current format; a file that cannot be read
    // changes nothing (the error is raised). Afterwards the file is
    // current, unmodified, stamped as it was before it was read, and first
    // among the recent files.
    void Load(const QString& FileName);
    // The same after the questions that apply: a file larger than
    // LargeFileLimit, a copy aside that an unfinished save left (a copy
    // equal to the file is removed without a question). Restore writes the
    // copy's content back through the safe save (RestoreCopyAside) and
    // loads it; a failure there raises its error and loads nothing.
    TLoadOutcome Load(const QString& FileName, const TLoadQuestions& Ask);
    // The size from which a load asks first (LoadLarge): 1 GiB.
    static constexpr qint64 LargeFileLimit = qint64(1) << 30;
    // The copy aside of the file last loaded that stays on disk (a load
    // without the question, or a copy that could not be removed); empty
    // when there is none.
    QString CopyAside() const { return FCopyAside; }
    // Saves to FileName in the current format; afterwards as Load.
    void Save(const QString& FileName);
    // The same after the questions that apply: Cancel writes nothing;
    // Reload loads the current file again instead of saving.
    TSaveOutcome Save(const QString& FileName, const TSaveQuestions& Ask);
    // Bytes that saving drops: the tail of a file whose text was cut at a
    // NUL when it was loaded, in a format that does not keep it; 0 when
    // none (also once the file was saved without them).
    qint64 DroppedOnSave() const { return FDroppedOnSave; }
    // Whether a save without edits would rewrite lines of the file last
    // loaded (the plain format: comments, sections, blank lines, line
    // ends); checked for files up to LayoutCheckLimit bytes.
    bool SaveRewritesFile() const { return FSaveRewritesFile; }
    static constexpr qint64 LayoutCheckLimit = 16 << 20;
    // Whether a save of SavedBytes is worth a question for a file of
    // LoadedBytes: more than LargeSaveFactor times as large and more than
    // LargeSaveMinimum (a tree of deep paths, each line repeating its
    // parents' names, can grow a small file past what the disk holds).
    static bool IsLargeSave(qint64 LoadedBytes, qint64 SavedBytes) {
        return LoadedBytes >= 0 && SavedBytes > LargeSaveMinimum &&
               SavedBytes > LargeSaveFactor * LoadedBytes;
    }
    static constexpr qint64 LargeSaveFactor = 16;
    static constexpr qint64 LargeSaveMinimum = qint64(64) << 20;
    // Runs at the end of every load, as part of it: what it changes in the
    // tree is no change of the document (the window marks sections bold).
    std::function<void()> OnLoaded;

    // The modified state: one source for the title, the question before
    // losing work and whether there is anything to save.
    bool IsModified() const;
    // False: the document counts as unchanged from here on (the history's
    // current place becomes the clean one); True marks it modified.
    void SetModified(bool Modified);
    QUndoStack* UndoStack() const { return FUndoStack.get(); }

    // Before unsaved changes would be lost: when the document is modified,
    // Ask(question) decides; Save calls SaveNow, whose result says whether
    // the work was saved. True when the caller may go on: nothing unsaved,
    // saved, or discarded.
    bool ConfirmDiscard(const std::function<TSaveAnswer(const QString& Question)>& Ask,
                        const std::function<bool()>& SaveNow);

    // The file on disk against the stamp of the last load or save, and
    // against the state the user chose to ignore.
    TDiskChange CheckDisk() const;
    // The file's present state on disk is no news until it changes again.
    void IgnoreDiskChange();

    // The recent files, most recent first, kept in the program's settings
    // while KeepsRecentFiles (the window's session; a headless tool leaves
    // the user's settings alone, and so does a session by default).
    bool KeepsRecentFiles() const { return FKeepsRecentFiles; }
    void SetKeepsRecentFiles(bool Value);
    QStringList RecentFiles() const;
    void ForgetRecentFile(const QString& FileName);
    void ClearRecentFiles();

signals:
    void ModifiedChanged(bool Modified);
    // A load or save made a file current (the same file too).
    void FileMadeCurrent(const QString& FileName);
    void RecentFilesChanged();

private:
    // TLxItemListener.
    void ItemNotified(TLxItemProp* Item, TCollectionNotification Action,
                      TLxChangeOrigin Origin) override;
    void ItemUpdated(TLxItemProp* Item, TLxChangeOrigin Origin) override;

    // A file's size, modification time and identity (a file put in its
    // place has another).
    struct TDiskStamp {
        bool Exists = false;
        qint64 Size = -1;
        qint64 ModifiedNs = 0; // nanoseconds since the epoch
        quint64 Device = 0;
        quint64 Inode = 0;
        bool operator==(const TDiskStamp&) const = default;
    };
    static TDiskStamp StampOf(const QString& FileName);

    std::unique_ptr<TLxDocument> MakeDocument(bool KeepLayout) const;
    // Reads FileName into Document, then OnLoaded.
    void LoadInto(TLxDocument& Document, const QString& FileName);
    // After a load: what a save would drop.
    void Loaded(const QString& FileName, const TDiskStamp& Stamp);
    // Remember: add the file to the recent files.
    void FileIsCurrent(const QString& FileName, const TDiskStamp& Stamp, bool Remember = true);
    void ModifiedMayHaveChanged();
    // Edits the stored list (read again first: another window of the
    // program may have changed it).
    void EditRecentFiles(const std::function<void(TRecentFiles&)>& Edit);

    TLxItemOwner* FOwner;
    TLxItemStrings* FLines;
    std::unique_ptr<TLxDocument> FDocument;
    // The mode keeps the layout from the next load on (it was chosen while
    // the tree held items but no file).
    bool FKeepLayoutNext = false;
    std::unique_ptr<QUndoStack> FUndoStack;
    std::unique_ptr<TRecentFiles> FRecent;
    QString FCurrentFile;
    // The program changed the tree since the last load or save.
    bool FProgramChanged = false;
    bool FModified = false;
    bool FKeepsRecentFiles = false;
    // The session is doing its own work on the tree (a load).
    bool FOwnWork = false;
    TDiskStamp FDiskStamp;
    bool FReadOnly = false;
    qint64 FDroppedOnSave = 0;
    bool FSaveRewritesFile = false;
    std::optional<TDiskStamp> FIgnoredStamp;
    QString FCopyAside;
};
