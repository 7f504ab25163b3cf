#pragma once
// A file format of an item tree: how the tree is loaded from a file and
// saved to one. Two formats implement it: the line view (every item one
// line FullName=Value, TLxLineDocument below) and the document that keeps
// the file's layout (TLxLayoutDocument). An edit session holds one of them
// and changes the format by replacing that one object.

#include "platform/runtime/TextCodec.h"

#include <QString>

class TLxItemStrings;

class TLxDocument {
public:
    virtual ~TLxDocument() = default;

    // Reads the whole file first (a file that cannot be read changes
    // nothing), then replaces every item of the tree by the file's items.
    virtual void LoadFromFile(const QString& FileName) = 0;
    // Writes the tree to the file through the runtime's safe save.
    virtual void SaveToFile(const QString& FileName) const = 0;

    // What the last load learned: the file's encoding, and the byte offset
    // of the NUL that ended its text (-1 when none did).
    virtual TTextEncoding Encoding() const = 0;
    virtual qint64 CutAt() const = 0;
    // Whether the text ended there at the odd last byte of a UTF-16 file
    // rather than at a NUL.
    virtual bool CutAtOddByte() const { return false; }
    // Whether the tree holds text the file's encoding cannot store (a
    // character beyond Latin-1 in a Latin-1 file); a save then writes the
    // file as UTF-8 rather than lose it.
    virtual bool NeedsUtf8() const = 0;
    // What a save does with the bytes from that NUL on: False, it drops
    // them; True, it writes them back unchanged.
    virtual bool KeepsCutTail() const = 0;
    // Whether a save without edits writes exactly Bytes, the file as the
    // last load read it.
    virtual bool SavesAsRead(const QByteArray& Bytes) const = 0;
    // About how many bytes a save would write; -1 when the format cannot
    // tell without writing.
    virtual qint64 SavedSize() const { return -1; }
    // Whether unchanged lines are saved as they were read (comments, blank
    // lines, spacing), or every item is written as a line of its own.
    virtual bool KeepsLayout() const = 0;
};

// The line view as a file format: loads and saves through the tree's
// TLxItemStrings.
class TLxLineDocument : public TLxDocument {
public:
    explicit TLxLineDocument(TLxItemStrings* Lines) : FLines(Lines) {}

    void LoadFromFile(const QString& FileName) override;
    void SaveToFile(const QString& FileName) const override;
    TTextEncoding Encoding() const override;
    qint64 CutAt() const override;
    bool CutAtOddByte() const override;
    bool NeedsUtf8() const override;
    bool KeepsCutTail() const override { return false; }
    bool KeepsLayout() const override { return false; }
    bool SavesAsRead(const QByteArray& Bytes) const override;
    qint64 SavedSize() const override;

private:
    TLxItemStrings* FLines;
};
