#include "itemlisteditor/model/LxItemStrings.h"

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemPropsDetail.h"
#include "itemlisteditor/model/LxTreeWalk.h"
#include "platform/runtime/SafeFiles.h"
#include "platform/runtime/ScopeGuard.h"
#include "platform/runtime/TextCodec.h"

#include <functional>
#include <type_traits>
#include <typeinfo>
#include <vector>

TLxItemStrings::TLxItemStrings(TLxItemOwner* Editor) : FEditor(Editor) {}

int TLxItemStrings::Count() const {
    return FShowVisibleOnly ? FEditor->VisibleItemCount() : FEditor->AllItemCount();
}

TLxItemProp* TLxItemStrings::ItemAt(int Index) const {
    if (Index < 0 || Index >= Count()) IndexError(Index);
    return FShowVisibleOnly ? FEditor->VisibleItems(Index) : FEditor->AllItems(Index);
}

QString TLxItemStrings::ItemLine(const TLxItemProp* Item) {
    QString line = Item->FullName() + QLatin1Char('=');
    AppendValue(line, Item);
    return line;
}

QString TLxItemStrings::Get(int Index) const {
    return ItemLine(ItemAt(Index));
}

TObject* TLxItemStrings::GetObject(int Index) const {
    return ItemAt(Index)->Data();
}

void TLxItemStrings::PutObject(int Index, TObject* Obj) {
    ItemAt(Index)->SetData(Obj);
}

void TLxItemStrings::Insert(int Index, const QString& S) {
    if (Index < 0 || Index > Count()) IndexError(Index);
    const qsizetype p = S.indexOf(QLatin1Char('='));
    const QString name = p < 0 ? S : S.left(p);
    const QString value = p < 0 ? QString() : S.mid(p + 1);
    const bool alwaysNew = !FEditor->PropertyOptions().Contains(TILEPropOption::propUnique);
    FEditor->Items()->AddByPath(name, value, alwaysNew);
}

void TLxItemStrings::Delete(int Index) {
    delete ItemAt(Index);
}

void TLxItemStrings::Clear() {
    FEditor->Items()->Clear();
}

int TLxItemStrings::IndexOfName(const QString& Name) const {
    TLxItemProp* item = FEditor->Items()->FindByPath(Name);
    if (!item) return -1;
    return FShowVisibleOnly ? item->RowIndex() : item->AbsoluteIndex();
}

// ------------------------------------------------------------- whole text

namespace {

using LxItemPropsDetail::PrefetchLineItems;
using LxItemPropsDetail::PrefetchLineTexts;

// Asks for the memory of an item that a walk reaches soon: the part with its
// name, value, flags and links.
void PrefetchItemMemory(const TLxItemProp* Item) {
    const char* at = reinterpret_cast<const char*>(Item);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
}

} // namespace

void TLxItemStrings::AppendValue(QString& Line, const TLxItemProp* Item) {
    Item->ReadTrimmedValue([&Line](auto Value) { Line += Value; });
}

template <typename F> bool TLxItemStrings::ForEachLine(F&& Emit) const {
    // The lines' items: the visible rows, or every item in pre-order.
    const int rows = FShowVisibleOnly ? Count() : 0;
    int row = 0;
    TLxPreOrderCursor<PrefetchLineItems> cursor(FShowVisibleOnly ? nullptr : FEditor->Items());
    auto nextItem = [&]() -> const TLxItemProp* {
        if (!FShowVisibleOnly) return cursor.Advance();
        if (row >= rows) return nullptr;
        if (row + PrefetchLineItems < rows) PrefetchItemMemory(ItemAt(row + PrefetchLineItems));
        return ItemAt(row++);
    };
    // The items of the next lines, taken PrefetchLineTexts lines ahead of their
    // line: the texts of their names and values where they are not held in
    // place are asked for when they are taken.
    const TLxItemProp* ahead[PrefetchLineTexts] = {};
    auto take = [&]() -> const TLxItemProp* {
        const TLxItemProp* item = nextItem();
        if (item) {
            if (const void* text = item->FName.TextAddress()) __builtin_prefetch(text);
            if (const void* text = item->FValue.TextAddress()) __builtin_prefetch(text);
            // Its collection, which names its parent.
            if (const auto* collection = reinterpret_cast<const char*>(item->Collection())) {
                __builtin_prefetch(collection);
                __builtin_prefetch(collection + 64);
            }
        }
        return item;
    };
    for (const TLxItemProp*& item : ahead)
        item = take();
    const QString delimiter = FEditor->PathDelimiter();
    // Path holds the full name of the item on top of Stack; Stack holds the
    // items of the current path from the top with the length of their full
    // names. A line's item normally follows its parent (pre-order, or the
    // visible rows); any other item gets its full name the long way.
    QString path;
    std::vector<std::pair<const TLxItemProp*, qsizetype>> stack;
    int customOnStack = 0; // items of classes of their own on Stack
    QString line;
    for (int i = 0;; ++i) {
        const TLxItemProp* item = ahead[i % PrefetchLineTexts];
        if (!item) break;
        ahead[i % PrefetchLineTexts] = take();
        const TLxItemProp* parent = item->ParentItem();
        while (!stack.empty() && stack.back().first != parent) {
            if (typeid(*stack.back().first) != typeid(TLxItemProp)) --customOnStack;
            stack.pop_back();
        }
        if (parent && stack.empty()) {
            // Not after its parent: start the path from this item.
            path = item->TLxItemProp::GetFullName();
        } else {
            path.truncate(stack.empty() ? 0 : stack.back().second);
            if (parent) path += delimiter;
            item->FName.AppendTo(path);
        }
        stack.emplace_back(item, path.size());
        // An item class of its own may name itself differently, and the
        // items below it then follow its full name: those ask their own.
        if (typeid(*item) != typeid(TLxItemProp)) ++customOnStack;
        // Into the buffer of the line before: no new block for each line.
        line.resize(0);
        line += customOnStack > 0 ? item->FullName() : path;
        line += QLatin1Char('=');
        AppendValue(line, item);
        if constexpr (std::is_same_v<decltype(Emit(line)), bool>) {
            if (!Emit(line)) return false;
        } else {
            Emit(line);
        }
    }
    return true;
}

qint64 TLxItemStrings::TextLength() const {
    // The walk of ForEachLine with lengths instead of texts: each line's
    // full name is as long as its parent's, a delimiter and its name.
    const qsizetype delimiter = FEditor->PathDelimiter().size();
    std::vector<std::pair<const TLxItemProp*, qint64>> stack;
    qint64 total = 0;
    auto add = [&](const TLxItemProp* Item) {
        const TLxItemProp* parent = Item->ParentItem();
        while (!stack.empty() && stack.back().first != parent)
            stack.pop_back();
        const bool ownName = typeid(*Item) != typeid(TLxItemProp) || (parent && stack.empty());
        const qint64 name =
            ownName ? Item->FullName().size()
                    : (parent ? stack.back().second + delimiter : 0) + Item->FName.Size();
        stack.emplace_back(Item, name);
        qint64 value = 0;
        Item->ReadTrimmedValue([&value](auto Value) { value += Value.size(); });
        total += name + 1 + value + 2;
    };
    if (FShowVisibleOnly) {
        for (int row = 0; row < Count(); ++row)
            add(ItemAt(row));
    } else {
        TLxPreOrderCursor<PrefetchLineItems> cursor(FEditor->Items());
        while (const TLxItemProp* item = cursor.Advance())
            add(item);
    }
    return total;
}

QString TLxItemStrings::Text() const {
    QString result;
    ForEachLine([&](const QString& Line) {
        result += Line;
        result += QLatin1String("\r\n");
    });
    return result;
}

bool TLxItemStrings::TextIs(QByteArrayView Bytes, TTextEncoding Encoding) const {
    const QByteArrayView mark = ByteOrderMark(Encoding);
    if (!Bytes.startsWith(mark)) return false;
    qsizetype at = mark.size();
    QString line;
    const bool done = ForEachLine([&](const QString& Line) {
        // A file read as Latin-1 is no valid UTF-8, which the text would
        // be written as if it did not fit.
        if (Encoding == TTextEncoding::Latin1 && !FitsLatin1(Line)) return false;
        line = Line;
        line += QLatin1String("\r\n");
        const QByteArray bytes = EncodeUnits(line, Encoding);
        if (Bytes.sliced(at).first(std::min(Bytes.size() - at, bytes.size())) != bytes)
            return false;
        at += bytes.size();
        return true;
    });
    return done && at == Bytes.size();
}

void TLxItemStrings::SetText(const QString& Text) {
    LoadLines([&](const std::function<void(QStringView)>& Piece) {
        if (!Text.isEmpty()) Piece(Text);
    });
}

void TLxItemStrings::LoadFromFile(const QString& FileName) {
    // Opening reads the whole file and learns its encoding before anything
    // changes: a file that cannot be read leaves the tree as it is, and
    // the lines come from the bytes read then, whatever happens to the
    // file afterwards.
    TTextFileReader reader(FileName);
    LoadLines([&](const std::function<void(QStringView)>& Piece) { reader.Read(Piece); });
    SetLoadResult(reader.Encoding(), reader.CutAt(), reader.CutAtOddByte());
}

void TLxItemStrings::AddLine(QStringView Line, TLxPathHint& Hint) {
    // What Add does with the line as a string, without making one: the
    // name part is looked up along its path, and the value becomes a string
    // only when it is not short enough to be held in the item.
    if (typeid(*this) != typeid(TLxItemStrings)) {
        Add(Line.toString());
        return;
    }
    const qsizetype p = LxItemPropsDetail::FindChar(Line, u'=');
    const QStringView name = p < 0 ? Line : Line.left(p);
    const QStringView value = p < 0 ? QStringView() : Line.mid(p + 1);
    const bool alwaysNew = !FEditor->PropertyOptions().Contains(TILEPropOption::propUnique);
    FEditor->Items()->AddPath(name, nullptr, value, nullptr, alwaysNew, &Hint);
}

template <typename R> void TLxItemStrings::LoadLines(R&& ReadPieces) {
    TLxItemProps* items = FEditor->Items();
    // Both brackets close also when a line fails: the lines added so far
    // stay, and the editor still gets its report.
    TUpdateScope update(*this);
    TUpdateScope itemsUpdate(items);
    {
        Clear();
        // The lines as SplitLines cuts them: at CR LF, a lone CR or a lone
        // LF; a line end at the very end makes no extra line. A line that
        // runs over the end of a piece is carried into the next one.
        QString carry;
        bool skipLf = false;
        TLxPathHint hint;
        ReadPieces([&](QStringView Piece) {
            const QChar* p = Piece.data();
            const QChar* const stop = p + Piece.size();
            if (skipLf && p < stop) {
                if (*p == QLatin1Char('\n')) ++p;
                skipLf = false;
            }
            while (p < stop) {
                const QChar* start = p;
                p = LxItemPropsDetail::FindEither(p, stop, u'\r', u'\n');
                if (p == stop) {
                    carry.append(start, p - start);
                    break;
                }
                if (carry.isEmpty()) {
                    AddLine(QStringView(start, p - start), hint);
                } else {
                    carry.append(start, p - start);
                    AddLine(carry, hint);
                    carry.clear();
                }
                const bool cr = *p == QLatin1Char('\r');
                ++p;
                if (cr) {
                    if (p == stop)
                        skipLf = true;
                    else if (*p == QLatin1Char('\n'))
                        ++p;
                }
            }
        });
        if (!carry.isEmpty()) AddLine(carry, hint);
    }
}

void TLxItemStrings::SaveToFile(const QString& FileName) const {
    const TTextEncoding encoding = Encoding();
    if (encoding != TTextEncoding::Utf8 && encoding != TTextEncoding::Latin1) {
        TStrings::SaveToFile(FileName);
        return;
    }
    // The lines go to the file in chunks. Latin-1 text that holds a
    // character beyond Latin-1 is written as UTF-8 as a whole, as the text
    // codec does: the file starts over when the first such line comes.
    TSaveFileWriter file(FileName);
    bool latin1 = encoding == TTextEncoding::Latin1;
    QString chunk;
    auto flush = [&] {
        file.Write(latin1 ? chunk.toLatin1() : chunk.toUtf8());
        chunk.truncate(0);
    };
    auto put = [&](const QString& Line) {
        if (latin1)
            for (QChar c : Line)
                if (c.unicode() > 0xFF) {
                    latin1 = false;
                    return false;
                }
        chunk += Line;
        chunk += QLatin1String("\r\n");
        if (chunk.size() >= (1 << 16)) flush();
        return true;
    };
    if (!ForEachLine(put)) {
        file.Restart();
        chunk.truncate(0);
        ForEachLine(put);
    }
    flush();
    file.Commit();
}
