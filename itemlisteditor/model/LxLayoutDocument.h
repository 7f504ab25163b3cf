#pragma once
// A text file loaded into an item tree so that saving it changes only what
// was changed in the tree: the file's bytes are kept once, with a record for
// every line, and a save writes each line as it was unless its item changed.
//
// The separator between a setting's name and value is learned from the
// file's setting lines (Separator): "=", ":" or blanks; the lines below are
// read with it ("Name value", "Name: value").
//
// The lines as the document sees them:
//   [Name]        a section (after optional blanks, up to its first "]"; what
//                 follows the bracket is kept): a top-level item named
//                 "[Name]"; the key lines after it, up to the next section,
//                 are its sub-items; it is loaded expanded;
//   Name=Value    a key: an item added along its path (the name without the
//                 blanks around it, split at the editor's PathDelimiter)
//                 under its section, or at the top before the first section;
//                 the value without the blanks around it and without a
//                 comment after it (a "#" or ";" after a blank, past the
//                 value's first character: "port = 5432  ; default"), which
//                 stays in the line, blanks before it included, whatever
//                 value the key is given;
//   #Name=Value   a commented-out setting: after the comment mark ("#" or
//                 ";") and optional blanks, a name without blanks, "=" and a
//                 value (prose such as "# Set x = 1 to ..." is none): an item
//                 as for a key line, shown as commented out (IsCommentedOut)
//                 until it is given a name or value, which turns the line
//                 on in place (the mark and the blanks after it go), or
//                 until SetCommentedOut turns it on;
//   # or ;        any other comment, and blank lines: kept, but no item;
//   anything else a key without value (the whole line, trimmed, is the name).
//
// A key's value may go on over the lines after its own (continuation lines,
// records of the key's item; the value holds the parts joined by
// LxValueLineBreak, each part without the blanks around it; a value given
// with line breaks of any kind is read so too), in one of two forms, fixed
// for a key by its first continuation line:
//   a trailing backslash: a key line that ends with an odd number of
//                 backslashes goes on over the next line, and that one
//                 over its next while it ends so too; the backslash and
//                 the blanks before it are no part of the value (nor is a
//                 comment: the value runs to the backslash). The next line
//                 does not go on the value when it is blank, a comment, a
//                 section, or a setting line (a name of a setting's
//                 characters and the separator) indented no deeper than
//                 the key: a value such as a folder "C:\Temp\" before the
//                 next key stays a value of its own line;
//   indentation:  in a file whose separator is "=" or ":", a line indented
//                 deeper than the key's line, right after it or after one
//                 of its continuation lines, that is no blank line, comment,
//                 section or setting line (as above). Files that indent
//                 their keys (a tab before every key of a section, keys
//                 indented under a "Host" line) keep them as keys: a line
//                 that reads as a setting is one, and a blank line ends a
//                 value.
// A value given line breaks is written in its key's form (a key without
// continuation lines: the form of the file's first continued key), its
// parts on continuation lines indented as the key's first continuation
// line (else as the file's first), each but the last of a backslash form
// ending in the key's own " \". A value that the form cannot carry so that
// it reads back as the same value (a part that would read as a setting,
// comment or section; a file without continuations; a line written
// commented out) is written on the key's one line, its parts joined by a
// blank: a line break never makes a line of its own (CanHoldValue tells
// beforehand). A key with continuation lines is not commented out (its
// lines would not read back as one setting).
//
// A save writes the lines in the file's order: unchanged lines as their
// bytes; a changed line with its new name or value put in place of the old
// one (the blanks, the "=" and the rest of the line stay); no line for an
// item that was deleted; a line Name=Value for every new item, after the
// lines of its previous sibling's subtree, else after its parent's line,
// else before the first line beneath its parent (a group without a line),
// else after its section's last key, else at the end of the lines before
// the first section (where new keys outside sections come before new sections, which
// would otherwise take them in); new lines take the file's most common line
// end. The bytes from a NUL on, where the text was cut, follow the last line
// unchanged.
//
// The document learns what changed from the tree's reports (it is one of the
// owner's item listeners while it lives), never by comparing item addresses
// after the fact: an item that is destroyed takes its lines with it at
// once. Names are rewritten with the path delimiter the file was loaded
// with. The model only: no widgets, so it serves the headless item tree as
// well as the grid component.

#include "itemlisteditor/model/LxDocument.h"
#include "itemlisteditor/model/LxItemOwner.h"
#include "platform/runtime/TextCodec.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TLxItemProp;

class TLxLayoutDocument : public TLxDocument, public TLxItemListener {
public:
    // Listens to Editor's reports while it lives; the document must go
    // before the editor.
    explicit TLxLayoutDocument(TLxItemOwner* Editor);
    ~TLxLayoutDocument() override;
    TLxLayoutDocument(const TLxLayoutDocument&) = delete;
    TLxLayoutDocument& operator=(const TLxLayoutDocument&) = delete;

    TLxItemOwner* Editor() const { return FEditor; }

    // Reads the whole file first (a file that cannot be read changes
    // nothing), then replaces every item of the tree by the file's items.
    void LoadFromFile(const QString& FileName) override;
    void LoadFromBytes(QByteArray Bytes);
    // Writes the file through the runtime's safe save (see TSaveFileWriter).
    void SaveToFile(const QString& FileName) const override;
    QByteArray SaveToBytes() const;

    // What the load learned: the encoding (UTF-16 and UTF-8 with or without
    // a byte-order mark, else Latin-1) and the byte offset of the NUL that
    // ended the text, -1 when none did.
    TTextEncoding Encoding() const override { return FEncoding; }
    qint64 CutAt() const override { return FCutAt; }
    bool NeedsUtf8() const override;
    bool KeepsCutTail() const override { return true; }
    bool KeepsLayout() const override { return true; }
    // Unchanged, the lines are written as they were read.
    bool SavesAsRead(const QByteArray&) const override { return true; }
    // Number of lines of the file loaded.
    int LineCount() const { return static_cast<int>(FLines.size()); }
    // The line of the file as loaded that holds Item itself (1 for the
    // first line); 0 when it has none (an item added since, an implied
    // group).
    int LineNumberOf(const TLxItemProp* Item) const;
    // Whether a value of Item goes to a line of the file: a key's line, or
    // the line a new item gets. A section's line and an implied group
    // (a parent that only its sub-items' names make) have no place for one.
    bool HasValueLine(const TLxItemProp* Item) const;
    // Whether Item is a section of the file (its line is [Name]).
    bool IsSection(const TLxItemProp* Item) const;
    // Whether Item's line is a setting commented out: one of the file
    // not given a name or value since, or one that SetCommentedOut
    // commented out.
    bool IsCommentedOut(const TLxItemProp* Item) const;
    // Whether Item has a setting's line that SetCommentedOut works on (a
    // key's line with "=", or a commented-out setting) and a value of one
    // line.
    bool CanCommentOut(const TLxItemProp* Item) const;
    // Comments Item's line out ("#" before its name) or turns it on (the
    // mark and the blanks after it go); the line keeps the rest of its
    // text, and a save writes the line exactly as it was when it is back
    // in its state in the file with its name and value. False (nothing
    // changes) when Item has no such line.
    bool SetCommentedOut(TLxItemProp* Item, bool CommentedOut);
    // The forms a value goes on over lines in (see above); the file's is
    // that of its first key with continuation lines.
    enum class TContinuation : quint8 { None, Backslash, Indented };
    TContinuation Continuation() const { return FContinuation; }
    // Whether Item's value may hold line breaks: it has a key's line (or
    // gets one) that is not commented out, and its lines or the file have
    // a form to write them in. Item nullptr: a new key's.
    bool CanHoldLineBreaks(const TLxItemProp* Item) const;
    // Whether Value, given to Item (nullptr: a new key), is written so that
    // the file reads back as that value (line breaks included; empty lines
    // within it may go where indentation carries it); false when its line
    // breaks would be joined by blanks (see above).
    bool CanHoldValue(const TLxItemProp* Item, const QString& Value) const;
    // The comment after the value on Item's line ("; default"), without
    // the blanks around it; empty when the line has none.
    QString InlineComment(const TLxItemProp* Item) const;
    // Where a new item added beside Beside goes so that the rows show it
    // where a save writes its line: on a section, as its first key (Into
    // its sub-items, Index 0); on a key or group, just after it among its
    // siblings. Without Beside, Into and Index stay as they are (-1 for
    // Index: at the end).
    void PlaceBeside(const TLxItemProp* Beside, TLxItemProps*& Into, int& Index) const;

    // Which sections the next loads give items for their keys: a section
    // whose item name ("[Name]") Filter refuses gets its item, but its
    // setting lines stay bytes (records of the section's item, kind
    // Unloaded): written as they were, and gone with the section when it
    // is deleted. The keys before the first section are always loaded. A
    // load that needs a few sections of a large file skips the work of
    // the others' items; no filter (the default) loads every key.
    using TSectionFilter = std::function<bool(const QString& SectionName)>;
    void SetSectionFilter(TSectionFilter Filter) { FSectionFilter = std::move(Filter); }

    // Whether the tree reported anything since the load (or ClearTouched).
    bool Touched() const { return FTouched; }
    void ClearTouched() { FTouched = false; }

    // TLxItemListener.
    void ItemNotified(TLxItemProp* Item, TCollectionNotification Action,
                      TLxChangeOrigin Origin) override;
    void ItemUpdated(TLxItemProp* Item, TLxChangeOrigin Origin) override;

    // What separates a setting's name from its value: "=" (as in INI
    // files), ":" ("Name: value"), or blanks ("Name value"; "Name=value"
    // and "Name = value" lines are read too).
    enum class TSeparator : quint8 { Equals, Colon, Blank };
    TSeparator Separator() const { return FSeparator; }

    // Continuation: a line that goes on the value of the key above it.
    // Unloaded: a setting's line (key, other, commented out, and its
    // continuation lines) in a section the section filter left out (see
    // SetSectionFilter).
    enum class TLineKind : quint8 {
        Blank,
        Comment,
        Section,
        Key,
        Other,
        Commented,
        Continuation,
        Unloaded
    };
    enum class TLineEnd : quint8 { None, Lf, Cr, CrLf };
    // The line end most of the file's lines have, which new lines get.
    TLineEnd LineEnd() const { return FCommonEnd; }

private:
    struct TLine {
        // The section or key item; nullptr for comments and blank lines.
        TLxItemProp* Item = nullptr;
        // Length in units (bytes; UTF-16: code units) without the line end.
        quint32 Length = 0;
        TLineEnd End = TLineEnd::None;
        TLineKind Kind = TLineKind::Blank;
        // The item was destroyed: the line goes.
        bool Gone : 1 = false;
        // The item left its collection while visible (a move): the line
        // stays if it comes back, goes otherwise.
        bool Detached : 1 = false;
        // SetCommentedOut chose the line's state: on while Active.
        bool Toggled : 1 = false;
        bool Active : 1 = true;
        // A commented-out setting whose item has another name or value
        // than the line (kept up to date by the reports).
        bool Given : 1 = false;
        // The next line goes on this one's value: by this line's trailing
        // backslash (Backslash) or by its indentation.
        bool Joined : 1 = false;
        bool Backslash : 1 = false;
    };
    // The places of a line's parts in its decoded text.
    struct TSpans;
    // By the file's separator.
    TSpans Classify(QStringView Line) const;
    // The form in which Line (its spans S) goes on the value of a key
    // indented KeyIndent whose lines so far are in Form (None: only the
    // key's line) and whose last line ends with a backslash
    // (AfterBackslash); None when it does not go on it.
    TContinuation ContinuationOf(QStringView Line, const TSpans& S, qsizetype KeyIndent,
                                 TContinuation Form, bool AfterBackslash) const;

    // Loading: what the bytes are (encoding, mark, NUL cut); room for the
    // lines; the lines split and their items added; the index by item.
    void LearnEncoding();
    // What separates names from values in the file's setting lines.
    void LearnSeparator();
    void ReserveLines();
    class TLineAdder;
    void AddLines();
    void IndexLines();

    // Saving: a plan (which lines are checked against their items, where
    // the new items' lines go), then the lines written by it.
    struct TNewLine;
    struct TSavePlan;
    class TSavePlanner;
    TSavePlan PlanSave() const;
    // A byte sink for Write.
    using TSink = std::function<void(QByteArrayView)>;
    void Write(const TSink& Sink, const std::function<void()>& Restart) const;
    // Writes the lines once; False when a Latin-1 file needs UTF-8 (a
    // character beyond Latin-1 in a changed line) and AsUtf8 was False.
    bool EmitLines(const TSavePlan& Plan, const TSink& Sink, bool AsUtf8) const;
    // What Line (of text Text) becomes for its item's name and value into
    // Out; False when it stays as it is.
    bool RewriteLine(const TLine& Line, const QString& Text, QString& Out) const;
    QStringList NewLineTexts(const TNewLine& Line) const;
    // The lines of a key: what they are and what a value makes of them.
    struct TKeyLines;
    // The key whose line is First (a key or commented-out setting), with
    // the continuation lines after it (their texts decoded from Offset).
    TKeyLines KeyLinesAt(size_t First, qint64 Offset) const;
    TKeyLines KeyLinesOf(const TLxItemProp* Item) const;
    // The texts Key's lines become for Value (its parts on continuation
    // lines where they read back as those parts; else on one line).
    QStringList WriteKeyLines(const TKeyLines& Key, const QString& Value) const;
    // Whether Parts, written by WriteKeyLines for Key, read back as them.
    bool PartsFit(const TKeyLines& Key, const QStringList& Parts) const;
    // The number of lines from First that belong to the key of line First.
    size_t KeyLineCount(size_t First) const;
    // Whether Item, which has no line, gets one.
    bool NeedsNewLine(const TLxItemProp* Item) const;

    void Reset();
    // Positions in FByItem of the records of Item (empty range if none).
    std::pair<size_t, size_t> RecordsOf(const TLxItemProp* Item) const;
    // The line's text as decoded from its units.
    QString DecodeLine(qint64 Offset, quint32 Length) const;
    // The same for the line at Index of FLines, and where it starts (in
    // units after the mark): from the offset of every OffsetStep-th line.
    QString LineText(size_t Index) const;
    qint64 LineOffset(size_t Index) const;
    static constexpr size_t OffsetStep = 64;
    // The first unit of a line that is no blank; a null QChar when the line
    // is blank.
    QChar FirstNonBlank(qint64 Offset, quint32 Length) const;
    // The same into Out, reusing its memory (the load's hot path).
    void DecodeInto(QString& Out, qint64 Offset, quint32 Length) const;
    QByteArrayView LineEndBytes(TLineEnd End) const;
    // The name a key item's line carries: its path below its section.
    QString KeyName(const TLxItemProp* Item) const;
    // The same for the item of a line named OldName: the steps of the name
    // that did not change keep the line's spelling.
    QString KeyName(const TLxItemProp* Item, QStringView OldName) const;
    static QString ItemValue(const TLxItemProp* Item);
    // Whether Item, a step Depth below its section of a key's name, was
    // renamed since the load: reported changed, and its name no longer
    // spelled as in the first of its lines (its own or beneath it) still
    // in the file. Asked only where a line spells the step otherwise than
    // the name does; remembered for one save in FRenamed.
    bool Renamed(const TLxItemProp* Item, int Depth) const;
    bool RenamedFromLines(const TLxItemProp* Item, int Depth) const;
    // The first line of the file still held by Item or an item beneath it,
    // -1 for none.
    qint64 FirstLineOf(const TLxItemProp* Item) const;

    TLxItemOwner* FEditor;
    // The file's bytes, all of them.
    QByteArray FBytes;
    TTextEncoding FEncoding = TTextEncoding::Utf8;
    // Bytes of the byte-order mark before the first line.
    int FPrefix = 0;
    // Bytes per unit: 1, or 2 for UTF-16.
    int FUnitSize = 1;
    // UTF-16 files: the code units in native order.
    QString FUnits;
    // Byte offset where the text ends: the NUL, or the end of the last unit.
    qint64 FTextEnd = 0;
    qint64 FCutAt = -1;
    TLineEnd FCommonEnd = TLineEnd::Lf;
    TSeparator FSeparator = TSeparator::Equals;
    // The form of the file's first continued key, and the blanks before
    // its first continuation line.
    TContinuation FContinuation = TContinuation::None;
    QString FContinuationIndent;
    // What a new line puts between name and value: "=", or the first
    // separator of the file's kind (": ", " ", "\t").
    QString FSeparatorText = QStringLiteral("=");
    bool FFinalEnd = false;
    TSectionFilter FSectionFilter;
    // The path delimiter names were split at when the file was loaded.
    QString FDelimiter;
    std::vector<TLine> FLines;
    // Indexes into FLines of the lines with items, in the order of their
    // item's address: the records of an item are found by binary search.
    std::vector<int> FByItem;
    // The offset of every OffsetStep-th line.
    std::vector<qint64> FOffsets;
    // Lines whose item is gone or detached.
    int FGoneCount = 0;
    // Items reported changed since the load, items added since the load
    // (never dereferenced: a save walks the tree and looks its items up).
    QSet<const TLxItemProp*> FChanged;
    QSet<const TLxItemProp*> FAdded;
    // Renamed items as a save found them (cleared when a save starts).
    mutable QHash<const TLxItemProp*, bool> FRenamed;
    // A collection changed as a whole: every line is checked on saving.
    bool FAllChanged = false;
    bool FLoading = false;
    bool FTouched = false;
};
