/*
 * Holds a value or a name in 16 bytes whose last byte is a tag: up to 15 Latin-1 characters sit in
 * place with their count as the tag, while a pointer in the first bytes leads to a heap block of
 * Latin-1 characters (values only) or to a QString. Copies duplicate the heap storage; moves take
 * the bytes and set the source's tag to 0, the empty in-place form. Each Assign builds the new
 * storage before releasing the old, because its argument may view the old.
 */
#include "itemlisteditor/model/LxCompactValue.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

void* TLxCompactValue::Pointer() const {
    void* p;
    std::memcpy(&p, FData, sizeof p);
    return p;
}

void TLxCompactValue::SetPointer(void* Pointer, unsigned char Tag) {
    std::memcpy(FData, &Pointer, sizeof Pointer);
    FData[TagAt] = Tag;
}

TLxCompactValue::TBlock* TLxCompactValue::NewBlock(qsizetype Length) {
    // Sized to fit exactly: the header up to Chars plus Length bytes, with no terminating zero, so
    // Chars runs past its declared one element; 30 characters take 4 + 30 = 34 bytes.
    auto* block = static_cast<TBlock*>(::operator new(offsetof(TBlock, Chars) + Length));
    block->Length = static_cast<qint32>(Length);
    return block;
}

void TLxCompactValue::Release() noexcept {
    if (FData[TagAt] == BlockTag)
        ::operator delete(Block());
    else if (FData[TagAt] == WideTag)
        delete Wide();
    // Tag 0 is the empty in-place value, so a released value reads as empty and a second Release
    // frees nothing.
    FData[TagAt] = 0;
}

void TLxCompactValue::CopyFrom(const TLxCompactValue& Other) {
    // Called on an empty value.
    if (Other.FData[TagAt] == BlockTag) {
        const TBlock* from = Other.Block();
        TBlock* block = NewBlock(from->Length);
        std::memcpy(block->Chars, from->Chars, from->Length);
        SetPointer(block, BlockTag);
    } else if (Other.FData[TagAt] == WideTag) {
        SetPointer(new QString(*Other.Wide()), WideTag);
    } else {
        // In-place characters hold no pointer, so copying all 16 bytes copies the value.
        std::memcpy(FData, Other.FData, sizeof FData);
    }
}

TLxCompactValue::TLxCompactValue(const TLxCompactValue& Other) {
    FData[TagAt] = 0;
    CopyFrom(Other);
}

TLxCompactValue::TLxCompactValue(TLxCompactValue&& Other) noexcept {
    std::memcpy(FData, Other.FData, sizeof FData);
    // The source keeps its pointer bytes, but tag 0 makes it an empty in-place value, so its
    // destructor frees nothing.
    Other.FData[TagAt] = 0;
}

TLxCompactValue& TLxCompactValue::operator=(const TLxCompactValue& Other) {
    // The copy is made before anything here changes, so a failed allocation leaves this value as
    // it was.
    if (this != &Other) *this = TLxCompactValue(Other);
    return *this;
}

TLxCompactValue& TLxCompactValue::operator=(TLxCompactValue&& Other) noexcept {
    if (this != &Other) {
        Release();
        std::memcpy(FData, Other.FData, sizeof FData);
        Other.FData[TagAt] = 0;
    }
    return *this;
}

void TLxCompactValue::Assign(QStringView Value, const QString* Text) {
    // Any character above 0xFF forces the QString form, whatever the length.
    bool latin1 = true;
    for (qsizetype i = 0; latin1 && i < Value.size(); ++i)
        latin1 = Value.at(i).unicode() <= 0xFF;
    if (!latin1) {
        // The new string is made before the old storage goes: Value may
        // be a view of it.
        if (FData[TagAt] == WideTag) {
            *Wide() = Text ? *Text : Value.toString();
        } else {
            auto* text = new QString(Text ? *Text : Value.toString());
            Release();
            SetPointer(text, WideTag);
        }
        return;
    }
    // The characters are copied before the old storage goes: Value may be
    // a view of it.
    if (Value.size() > ShortSize) {
        TBlock* block = NewBlock(Value.size());
        for (qsizetype i = 0; i < Value.size(); ++i)
            block->Chars[i] = static_cast<char>(Value.at(i).unicode());
        Release();
        SetPointer(block, BlockTag);
        return;
    }
    // For "abc" three bytes are written and the tag becomes 3; tags 0 to 15 cannot collide with
    // BlockTag or WideTag.
    unsigned char chars[ShortSize];
    for (qsizetype i = 0; i < Value.size(); ++i)
        chars[i] = static_cast<unsigned char>(Value.at(i).unicode());
    Release();
    std::memcpy(FData, chars, static_cast<size_t>(Value.size()));
    FData[TagAt] = static_cast<unsigned char>(Value.size());
}

// ============================================================ TLxCompactName

QString* TLxCompactName::Long() const {
    if (IsShort()) return nullptr;
    QString* text;
    std::memcpy(&text, FData, sizeof text);
    return text;
}

void TLxCompactName::SetLong(QString* Text) {
    std::memcpy(FData, &Text, sizeof Text);
    FData[LengthAt] = LongTag;
}

TLxCompactName::TLxCompactName(const TLxCompactName& Other) {
    if (Other.IsShort())
        std::memcpy(FData, Other.FData, sizeof FData);
    else
        SetLong(new QString(*Other.Long()));
}

TLxCompactName::TLxCompactName(TLxCompactName&& Other) noexcept {
    std::memcpy(FData, Other.FData, sizeof FData);
    // The moved-from name becomes the empty in-place name, so its destructor deletes nothing.
    Other.FData[LengthAt] = 0;
}

TLxCompactName& TLxCompactName::operator=(const TLxCompactName& Other) {
    if (this != &Other) *this = TLxCompactName(Other);
    return *this;
}

TLxCompactName& TLxCompactName::operator=(TLxCompactName&& Other) noexcept {
    if (this != &Other) {
        delete Long();
        std::memcpy(FData, Other.FData, sizeof FData);
        Other.FData[LengthAt] = 0;
    }
    return *this;
}

void TLxCompactName::Assign(const QString& Text) {
    // Names have no block form: a name that is too long or has a character above 0xFF is kept as a
    // QString.
    bool fits = Text.size() <= ShortSize;
    for (qsizetype i = 0; fits && i < Text.size(); ++i)
        fits = Text.at(i).unicode() <= 0xFF;
    if (!fits) {
        if (QString* text = Long())
            *text = Text;
        else
            SetLong(new QString(Text));
        return;
    }
    delete Long();
    // These bytes overwrite the old string's pointer, which is why the string is deleted first.
    for (qsizetype i = 0; i < Text.size(); ++i)
        FData[i] = static_cast<unsigned char>(Text.at(i).unicode());
    FData[LengthAt] = static_cast<unsigned char>(Text.size());
}
