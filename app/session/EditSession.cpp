/*
 * Carries out the edit session: loading, saving and starting a new file, and switching between the
 * line document and the document that keeps the layout. Every load, save and new file ends in
 * FileIsCurrent, which records the canonical name, the disk stamp and the read-only state, clears
 * the modified state and updates the recent files. Work the session does on the tree itself runs
 * with FOwnWork set and the Program origin, so its own listener callbacks do not mark the document
 * modified. The Load and Save overloads that take questions ask them in a fixed order, then call
 * the plain overloads.
 */
#include "app/session/EditSession.h"

#include "app/AppConsts.h"
#include "app/session/RecentFiles.h"
#include "itemlisteditor/model/LxDocument.h"
#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemStrings.h"
#include "itemlisteditor/model/LxLayoutDocument.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"
#include "platform/runtime/SafeFiles.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QUndoStack>

#include <sys/stat.h>

// Each call builds a fresh QSettings in the native format for the current user.
QSettings AppSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromUtf8(AppConsts::SSettingsOrganization),
                     QString::fromUtf8(AppConsts::SSettingsApplication));
}

// A real bool is taken as is; a string counts only when it is exactly "true" or "false", so
// "True", "1" or an empty value give Default.
bool StoredBool(const QSettings& Settings, const QString& Key, bool Default) {
    const QVariant value = Settings.value(Key);
    if (value.typeId() == QMetaType::Bool) return value.toBool();
    if (value.typeId() != QMetaType::QString) return Default;
    const QString text = value.toString();
    if (text == QLatin1String("true")) return true;
    if (text == QLatin1String("false")) return false;
    return Default;
}

QString TextEncodingName(TTextEncoding Encoding) {
    switch (Encoding) {
    case TTextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TTextEncoding::Latin1:
        return QStringLiteral("ISO 8859-1");
    case TTextEncoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case TTextEncoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    }
    // Reached only for a value outside the four enumerators; gives an empty name.
    return QString();
}

TEditSession::TEditSession(TLxItemOwner* Owner, TLxItemStrings* Lines, bool KeepLayout,
                           QObject* Parent)
    : QObject(Parent), FOwner(Owner), FLines(Lines), FUndoStack(std::make_unique<QUndoStack>()),
      FRecent(std::make_unique<TRecentFiles>()) {
    FOwner->AddItemListener(this);
    // Always starts in the plain format; a requested layout mode goes through SetKeepLayout so the
    // empty-tree and pending rules apply.
    FDocument = MakeDocument(false);
    // The undo history's clean flag is one of the two inputs to the modified state.
    connect(FUndoStack.get(), &QUndoStack::cleanChanged, this,
            [this] { ModifiedMayHaveChanged(); });
    if (KeepLayout) SetKeepLayout(true);
}

TEditSession::~TEditSession() {
    FOwner->RemoveItemListener(this);
    // The document listens to the tree too, and goes first.
    FDocument.reset();
}

std::unique_ptr<TLxDocument> TEditSession::MakeDocument(bool KeepLayout) const {
    if (KeepLayout) return std::make_unique<TLxLayoutDocument>(FOwner);
    return std::make_unique<TLxLineDocument>(FLines);
}

TLxLayoutDocument* TEditSession::LayoutDocument() const {
    return dynamic_cast<TLxLayoutDocument*>(FDocument.get());
}

bool TEditSession::KeepLayout() const {
    // A pending switch (FKeepLayoutNext) already counts as keeping the layout, so asking for it
    // again does nothing.
    return FDocument->KeepsLayout() || FKeepLayoutNext;
}

void TEditSession::SetKeepLayout(bool Keep) {
    if (Keep == KeepLayout()) return;
    FKeepLayoutNext = false;
    if (!FCurrentFile.isEmpty()) {
        // The file again, in the new format: the old document stays, and
        // stays current, when the file cannot be read.
        const TDiskStamp stamp = StampOf(FCurrentFile);
        std::unique_ptr<TLxDocument> document = MakeDocument(Keep);
        TLxLayoutDocument* old = LayoutDocument();
        // The old layout document stops listening while the new one reads the tree; if the read
        // throws, it is added back and stays current.
        if (old) FOwner->RemoveItemListener(old);
        try {
            LoadInto(*document, FCurrentFile);
        } catch (...) {
            document.reset();
            if (old) FOwner->AddItemListener(old);
            throw;
        }
        FDocument = std::move(document);
        Loaded(FCurrentFile, stamp);
        FileIsCurrent(FCurrentFile, stamp);
        return;
    }
    // Switching to plain with no file, or to layout with an empty tree, replaces the document at
    // once.
    if (!Keep || FOwner->Items()->Count() == 0) {
        // No file: an empty tree is taken over as an empty file.
        std::unique_ptr<TLxDocument> document = MakeDocument(Keep);
        if (auto* layout = dynamic_cast<TLxLayoutDocument*>(document.get())) {
            const TFlagScope<bool> own(FOwnWork, true);
            const TLxChangeOriginScope program(FOwner, TLxChangeOrigin::Program);
            layout->LoadFromBytes(QByteArray());
        }
        FDocument = std::move(document);
    } else {
        // Items but no file: they keep the plain format until a file is
        // loaded, which then keeps its layout.
        FKeepLayoutNext = true;
    }
}

QString TEditSession::DisplayName() const {
    return FCurrentFile.isEmpty() ? Tr(AppConsts::SUntitled) : QFileInfo(FCurrentFile).fileName();
}

void TEditSession::LoadInto(TLxDocument& Document, const QString& FileName) {
    // Inside these scopes the tree's changes from the read, and from OnLoaded, reach
    // ItemNotified/ItemUpdated as own work and do not mark the document modified.
    const TFlagScope<bool> own(FOwnWork, true);
    const TLxChangeOriginScope program(FOwner, TLxChangeOrigin::Program);
    Document.LoadFromFile(FileName);
    if (OnLoaded) OnLoaded();
}

TLoadOutcome TEditSession::Load(const QString& FileName, const TLoadQuestions& Ask) {
    QString copy = FindCopyAside(FileName);
    // A copy equal to the file shows the save never changed it; removing it clears copy so no
    // question follows, but if removal throws, copy keeps its name and the question below is still
    // asked.
    if (!copy.isEmpty() && CopyAsideMatches(FileName, copy)) {
        // The save ended before it changed the file: nothing to ask.
        try {
            RemoveCopyAside(copy);
            copy.clear();
        } catch (const EFileError&) {
            // Stays, and is named.
        }
    }
    // With no CopyAsideFound the copy stays; FileIsCurrent finds it again and CopyAside names it.
    if (!copy.isEmpty() && Ask.CopyAsideFound) {
        switch (Ask.CopyAsideFound(QFileInfo(FileName).fileName(), copy)) {
        case TCopyAsideAnswer::Restore:
            RestoreCopyAside(FileName, copy);
            break;
        case TCopyAsideAnswer::Discard:
            RemoveCopyAside(copy);
            break;
        case TCopyAsideAnswer::Cancel:
            return TLoadOutcome::Cancelled;
        }
    }
    const TDiskStamp stamp = StampOf(FileName);
    // The size question comes after the copy question, because a restore may have changed the
    // file; with no LoadLarge the file loads whatever its size.
    if (stamp.Size > LargeFileLimit && Ask.LoadLarge &&
        !Ask.LoadLarge(QFileInfo(FileName).fileName(), stamp.Size))
        return TLoadOutcome::Cancelled;
    Load(FileName);
    return TLoadOutcome::Loaded;
}

void TEditSession::Load(const QString& FileName) {
    // Taken before the file is read: a change made while it is read shows
    // on the next check.
    const TDiskStamp stamp = StampOf(FileName);
    // A pending layout switch reads into a new document, which replaces FDocument only after the
    // read succeeds; a failed read leaves the document and the flag as they were.
    if (FKeepLayoutNext) {
        std::unique_ptr<TLxDocument> document = MakeDocument(true);
        LoadInto(*document, FileName);
        FDocument = std::move(document);
        FKeepLayoutNext = false;
    } else {
        LoadInto(*FDocument, FileName);
    }
    Loaded(FileName, stamp);
    FileIsCurrent(FileName, stamp);
}

void TEditSession::StartNew(const QString& FileName) {
    const QFileInfo info(FileName);
    // Checked before anything changes, so an error leaves the tree and the current file untouched.
    if (!info.absoluteDir().exists())
        throw EFOpenError(
            Format(RtlConsts::Tr(RtlConsts::SFOpenError),
                   {FileName, Tr(AppConsts::SNoSuchFolder).arg(info.absolutePath())}));
    {
        const TFlagScope<bool> own(FOwnWork, true);
        const TLxChangeOriginScope program(FOwner, TLxChangeOrigin::Program);
        std::unique_ptr<TLxDocument> document = MakeDocument(KeepLayout());
        if (auto* layout = dynamic_cast<TLxLayoutDocument*>(document.get())) {
            if (TLxLayoutDocument* old = LayoutDocument()) FOwner->RemoveItemListener(old);
            layout->LoadFromBytes(QByteArray());
        } else {
            FLines->Clear();
            FLines->SetEncoding(TTextEncoding::Utf8);
        }
        FDocument = std::move(document);
        FKeepLayoutNext = false;
        if (OnLoaded) OnLoaded();
    }
    FDroppedOnSave = 0;
    FSaveRewritesFile = false;
    // The empty stamp (Exists false, Size -1) makes IsOnDisk false, and Remember false keeps the
    // name out of the recent files until the first save.
    FileIsCurrent(FileName, TDiskStamp(), false);
}

void TEditSession::Save(const QString& FileName) {
    // The stamp is taken after writing, so the written file is what CheckDisk compares against.
    FDocument->SaveToFile(FileName);
    FDroppedOnSave = 0;
    FSaveRewritesFile = false;
    FileIsCurrent(FileName, StampOf(FileName));
}

TSaveOutcome TEditSession::Save(const QString& FileName, const TSaveQuestions& Ask) {
    // Only a save to the current file, by canonical name, asks about changes on disk; Save As to
    // another name skips that question.
    const bool current =
        !FCurrentFile.isEmpty() && TRecentFiles::Canonical(FileName) == FCurrentFile;
    const TDiskStamp now = StampOf(FileName);
    if (current && now.Exists && now != FDiskStamp && Ask.DiskChanged) {
        switch (Ask.DiskChanged(DisplayName())) {
        case TDiskAnswer::Overwrite:
            break;
        case TDiskAnswer::Reload:
            Load(FCurrentFile);
            return TSaveOutcome::Reloaded;
        case TDiskAnswer::Cancel:
            return TSaveOutcome::Cancelled;
        }
    }
    // Questions come in order: disk change, dropped tail, large save, UTF-8; the first refusal
    // cancels without writing.
    if (FDroppedOnSave > 0 && Ask.DropCutTail && !Ask.DropCutTail(DisplayName(), FDroppedOnSave))
        return TSaveOutcome::Cancelled;
    // Needs a loaded size: loaded 1 MiB and saving 80 MiB is over 64 MiB and over 16 MiB, so it
    // asks; a new file's Size of -1 never asks anyway.
    if (Ask.LargeSave && !FCurrentFile.isEmpty()) {
        const qint64 saved = FDocument->SavedSize();
        if (IsLargeSave(FDiskStamp.Size, saved) &&
            !Ask.LargeSave(DisplayName(), FDiskStamp.Size, saved))
            return TSaveOutcome::Cancelled;
    }
    if (Ask.SaveAsUtf8 && FDocument->NeedsUtf8() &&
        !Ask.SaveAsUtf8(TextEncodingName(FDocument->Encoding())))
        return TSaveOutcome::Cancelled;
    Save(FileName);
    return TSaveOutcome::Saved;
}

void TEditSession::Loaded(const QString& FileName, const TDiskStamp& Stamp) {
    FSaveRewritesFile = false;
    // Only the plain format can rewrite lines, and only files up to LayoutCheckLimit are compared
    // byte for byte with what a save would write.
    if (!FDocument->KeepsLayout() && Stamp.Size <= LayoutCheckLimit) {
        try {
            FSaveRewritesFile = !FDocument->SavesAsRead(ReadFileBytes(FileName, TReadExtent::Text));
        } catch (const Exception&) {
            // Gone since it was read: there is nothing to compare with.
        }
    }
    // With cutAt 100 and a 150-byte file, 50 bytes would be dropped; cutAt -1 means no cut, and
    // std::max keeps the count from going negative.
    const qint64 cutAt = FDocument->CutAt();
    FDroppedOnSave =
        cutAt >= 0 && !FDocument->KeepsCutTail() ? std::max<qint64>(0, Stamp.Size - cutAt) : 0;
}

void TEditSession::FileIsCurrent(const QString& FileName, const TDiskStamp& Stamp, bool Remember) {
    FCurrentFile = TRecentFiles::Canonical(FileName);
    FCopyAside = FindCopyAside(FCurrentFile);
    FDiskStamp = Stamp;
    // Refused by the save as it refuses it: not writable for this user, or
    // without write permission for anybody.
    const QFileInfo info(FCurrentFile);
    constexpr auto writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // Only a file that exists can be read-only; a file not yet on disk is writable until a save
    // fails.
    FReadOnly = Stamp.Exists && (!info.isWritable() || !(info.permissions() & writeBits));
    // A new stamp makes any earlier ignored state stale.
    FIgnoredStamp.reset();
    SetModified(false);
    if (FKeepsRecentFiles && Remember)
        EditRecentFiles([this](TRecentFiles& Recent) { Recent.Add(FCurrentFile); });
    emit FileMadeCurrent(FCurrentFile);
}

// --- The modified state ---------------------------------------------------------------------

bool TEditSession::IsModified() const {
    return FProgramChanged || !FUndoStack->isClean();
}

void TEditSession::SetModified(bool Modified) {
    FProgramChanged = Modified;
    // Marking the document modified leaves the history's clean point where it is.
    if (!Modified) FUndoStack->setClean();
    ModifiedMayHaveChanged();
}

void TEditSession::ModifiedMayHaveChanged() {
    const bool modified = IsModified();
    // Both the undo stack's cleanChanged and the listener lead here; the signal fires only on a
    // real change.
    if (modified == FModified) return;
    FModified = modified;
    emit ModifiedChanged(modified);
}

void TEditSession::ItemNotified(TLxItemProp*, TCollectionNotification, TLxChangeOrigin Origin) {
    if (!FOwnWork && Origin == TLxChangeOrigin::Program) SetModified(true);
}

void TEditSession::ItemUpdated(TLxItemProp* Item, TLxChangeOrigin Origin) {
    // A collection reported as a whole (an update bracket closing, as
    // expanding every row does) is no change of its own.
    if (!FOwnWork && Item && Origin == TLxChangeOrigin::Program) SetModified(true);
}

bool TEditSession::ConfirmDiscard(const std::function<TSaveAnswer(const QString&)>& Ask,
                                  const std::function<bool()>& SaveNow) {
    if (!IsModified()) return true;
    // Cancel, or any answer not listed, returns false.
    switch (Ask(TrFormat(AppConsts::SSaveChangesQuestion, {DisplayName()}))) {
    case TSaveAnswer::Save:
        return SaveNow();
    case TSaveAnswer::Discard:
        return true;
    case TSaveAnswer::Cancel:
        break;
    }
    return false;
}

// --- The file on disk -----------------------------------------------------------------------

TEditSession::TDiskStamp TEditSession::StampOf(const QString& FileName) {
    struct stat st;
    // A file that stat cannot reach gives the empty stamp, which CheckDisk reports as Removed when
    // a stamp existed.
    if (::stat(QFile::encodeName(FileName).constData(), &st) != 0) return TDiskStamp();
    return TDiskStamp{true, static_cast<qint64>(st.st_size),
                      static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                      static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino)};
}

TDiskChange TEditSession::CheckDisk() const {
    if (FCurrentFile.isEmpty()) return TDiskChange::None;
    const TDiskStamp now = StampOf(FCurrentFile);
    // An empty FIgnoredStamp never equals a stamp, so only FDiskStamp counts until
    // IgnoreDiskChange.
    if (now == FDiskStamp || now == FIgnoredStamp) return TDiskChange::None;
    return now.Exists ? TDiskChange::Changed : TDiskChange::Removed;
}

void TEditSession::IgnoreDiskChange() {
    FIgnoredStamp = StampOf(FCurrentFile);
}

// --- Recent files ---------------------------------------------------------------------------

void TEditSession::SetKeepsRecentFiles(bool Value) {
    FKeepsRecentFiles = Value;
    // The list is read when the session starts keeping it, so RecentFiles shows the stored entries
    // straight away.
    if (Value) FRecent->Read(AppSettings());
}

QStringList TEditSession::RecentFiles() const {
    return FRecent->Files();
}

void TEditSession::EditRecentFiles(const std::function<void(TRecentFiles&)>& Edit) {
    QSettings settings = AppSettings();
    FRecent->Read(settings);
    Edit(*FRecent);
    FRecent->Store(settings);
    // Emitted after every edit, even when Edit left the list unchanged.
    emit RecentFilesChanged();
}

void TEditSession::ForgetRecentFile(const QString& FileName) {
    EditRecentFiles([&](TRecentFiles& Recent) { Recent.Remove(FileName); });
}

void TEditSession::ClearRecentFiles() {
    EditRecentFiles([](TRecentFiles& Recent) { Recent.Clear(); });
}
