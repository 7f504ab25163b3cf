#include "itemlisteditor/model/LxDocument.h"

#include "itemlisteditor/model/LxItemStrings.h"
#include "itemlisteditor/model/LxTreeWalk.h"

void TLxLineDocument::LoadFromFile(const QString& FileName) {
    FLines->LoadFromFile(FileName);
}

void TLxLineDocument::SaveToFile(const QString& FileName) const {
    FLines->SaveToFile(FileName);
}

TTextEncoding TLxLineDocument::Encoding() const {
    return FLines->Encoding();
}

qint64 TLxLineDocument::CutAt() const {
    return FLines->LoadCutAt();
}

qint64 TLxLineDocument::SavedSize() const {
    // A character a byte (UTF-8 may take more), two in UTF-16.
    const TTextEncoding encoding = Encoding();
    const bool utf16 = encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE;
    return FLines->TextLength() * (utf16 ? 2 : 1);
}

bool TLxLineDocument::CutAtOddByte() const {
    return FLines->LoadCutAtOddByte();
}

bool TLxLineDocument::NeedsUtf8() const {
    if (FLines->Encoding() != TTextEncoding::Latin1) return false;
    // The names and values the lines are made of, each line's value as the
    // save writes it.
    bool beyond = false;
    QString value;
    LxWalkPreOrder(FLines->Editor()->Items(), [&](const TLxItemProp* Item) {
        if (beyond) return false;
        value.clear();
        TLxItemStrings::AppendValue(value, Item);
        beyond = !FitsLatin1(Item->Name()) || !FitsLatin1(value);
        return !beyond;
    });
    return beyond;
}

bool TLxLineDocument::SavesAsRead(const QByteArray& Bytes) const {
    // The save writes the lines as the text codec encodes the whole text;
    // compared line by line, so that a tree whose lines repeat long paths
    // (every parent is a line) is not made into one text first.
    return CutAt() < 0 && FLines->TextIs(Bytes, Encoding());
}
