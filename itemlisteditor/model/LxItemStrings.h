#pragma once
// The item tree of one editor as a list of lines FullName=Value: the
// editor's Strings. It stores nothing itself; every read looks at the tree
// and every inserted line is added along its path. Files are loaded and
// saved through the generic TStrings operations built on these primitives.

#include "itemlisteditor/model/LxItemOwner.h"
#include "platform/runtime/Strings.h"

class TLxItemProp;
class TLxPathHint;

class TLxItemStrings : public TStrings {
public:
    explicit TLxItemStrings(TLxItemOwner* Editor);
    QString ClassName() const override { return QStringLiteral("TLxItemStrings"); }

    TLxItemOwner* Editor() const { return FEditor; }
    // False: every item of the tree is a line; True: only visible rows are.
    bool ShowVisibleOnly() const { return FShowVisibleOnly; }
    void SetShowVisibleOnly(bool Value) { FShowVisibleOnly = Value; }

    // The item behind line Index; raises the list index error outside.
    TLxItemProp* ItemAt(int Index) const;
    // The line of one item: FullName=Value, the value without trailing
    // blanks and control characters.
    static QString ItemLine(const TLxItemProp* Item);
    // Appends the value part of Item's line: its strings joined by line
    // breaks, without trailing blanks and control characters.
    static void AppendValue(QString& Line, const TLxItemProp* Item);

    int Count() const override;
    QString Get(int Index) const override;
    TObject* GetObject(int Index) const override;
    void PutObject(int Index, TObject* Obj) override;
    // Index must lie in 0..Count; the line lands where its path puts it.
    void Insert(int Index, const QString& S) override;
    // Removes the item of the line with all its sub-items.
    void Delete(int Index) override;
    void Clear() override;
    // Position of the item at path Name, -1 when there is none.
    int IndexOfName(const QString& Name) const override;

    // Whole text. Reading builds each line's full name from its parent's,
    // so the cost does not grow with the depth of the tree; setting it
    // removes all items and adds the lines in order, with the top
    // collection's update counter held so that the editor rebuilds its rows
    // once, at the end.
    QString Text() const override;
    // The number of characters of Text(), line ends included, without
    // making it: a tree whose every line repeats a long path costs no more
    // than its items.
    qint64 TextLength() const;
    // Whether Text() in Encoding (as the text codec writes it: a byte-order
    // mark for UTF-16, Latin-1 text that does not fit as UTF-8) is Bytes,
    // compared line by line: the walk stops at the first line that
    // differs, without the whole text.
    bool TextIs(QByteArrayView Bytes, TTextEncoding Encoding) const;
    void SetText(const QString& Text) override;
    // Reads the file once, then removes all items and adds its lines as
    // SetText does, decoding piece by piece without the whole text in
    // between.
    void LoadFromFile(const QString& FileName) override;
    // Writes the lines to the file in chunks, without the whole text or all
    // its bytes in between.
    void SaveToFile(const QString& FileName) const override;

private:
    // Calls Emit(line) for every line, in order, with the line in a buffer
    // that is reused for the next one. An Emit that returns bool stops the
    // walk with False; the result tells whether the walk got to the end.
    template <typename F> bool ForEachLine(F&& Emit) const;
    // Removes all items and adds the lines of the text that ReadPieces(Piece)
    // hands out piece by piece, inside the update brackets of SetText.
    template <typename R> void LoadLines(R&& ReadPieces);
    // Adds one line as Add does; Hint holds the parents of the previous
    // line of the same load.
    void AddLine(QStringView Line, TLxPathHint& Hint);

    TLxItemOwner* FEditor;
    bool FShowVisibleOnly = false;
};
