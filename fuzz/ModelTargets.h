#pragma once
// The bodies of the fuzz targets. Each one takes the fuzzer's bytes and
// returns an empty string when all went well, else a description of the
// broken promise. The libFuzzer entry points abort on a non-empty result; the
// replay tests of the normal suite run the same functions over the kept
// inputs and expect an empty result. Errors the code reports in words
// (platform exceptions) are expected outcomes and never count as faults.

#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemStrings.h"
#include "itemlisteditor/model/LxItemTree.h"
#include "itemlisteditor/model/LxLayoutDocument.h"
#include "itemlisteditor/model/LxTreeWalk.h"
#include "platform/runtime/Exceptions.h"
#include "platform/runtime/TextCodec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BrindleFuzz {

// Reads small numbers and strings off the front of the input.
class TByteReader {
public:
    TByteReader(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}
    bool AtEnd() const { return FPos >= FSize; }
    std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    // A short string over an alphabet that makes paths, case twins and
    // duplicate names likely.
    QString Name() {
        static const char16_t alphabet[] = u"aAbB..c=_ \u00e9\u00c9";
        const int len = Byte() % 6;
        QString s;
        for (int i = 0; i < len; ++i)
            s += QChar(alphabet[Byte() % (sizeof(alphabet) / sizeof(alphabet[0]) - 1)]);
        return s;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

// ------------------------------------------------------------ flat lists

// The flat lists of the tree against the tree itself: all items in
// pre-order, the visible rows exactly the items that show, in order, and
// the counts and positions the model caches.
// Lines, when given, is the owner's line view, whose count must match.
inline std::string CheckFlatLists(const TLxItemOwner& Tree, const TStrings* Lines = nullptr) {
    std::vector<TLxItemProp*> pre;
    LxWalkPreOrder(Tree.Items(), [&pre](TLxItemProp* item) {
        pre.push_back(item);
        return true;
    });
    if (Tree.AllItemCount() != static_cast<int>(pre.size()))
        return "AllItemCount " + std::to_string(Tree.AllItemCount()) + " but the tree holds " +
               std::to_string(pre.size());
    std::vector<TLxItemProp*> visible;
    for (std::size_t i = 0; i < pre.size(); ++i) {
        if (Tree.AllItems(static_cast<int>(i)) != pre[i])
            return "AllItems differs from pre-order at " + std::to_string(i);
        if (pre[i]->AbsoluteIndex() != static_cast<int>(i))
            return "AbsoluteIndex wrong at " + std::to_string(i);
        if (pre[i]->IsRowVisible()) visible.push_back(pre[i]);
    }
    if (Tree.VisibleItemCount() != static_cast<int>(visible.size()))
        return "VisibleItemCount " + std::to_string(Tree.VisibleItemCount()) + " but " +
               std::to_string(visible.size()) + " items show";
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (Tree.VisibleItems(static_cast<int>(i)) != visible[i])
            return "VisibleItems differs at " + std::to_string(i);
        if (visible[i]->RowIndex() != static_cast<int>(i))
            return "RowIndex wrong at " + std::to_string(i);
    }
    // Descendant counts, from the pre-order positions: an item's subtree is
    // the run of items after it with a higher level.
    std::vector<int> levels(pre.size());
    for (std::size_t i = 0; i < pre.size(); ++i)
        levels[i] = pre[i]->Level();
    for (std::size_t i = 0; i < pre.size(); ++i) {
        std::size_t j = i + 1;
        while (j < pre.size() && levels[j] > levels[i])
            ++j;
        if (pre[i]->DescendantCount() != static_cast<int>(j - i - 1))
            return "DescendantCount wrong at " + std::to_string(i);
    }
    if (Lines && Lines->Count() != static_cast<int>(pre.size()))
        return "line view count differs from the tree";
    return {};
}

inline std::string CheckFlatLists(const TLxItemTree& Tree) {
    return CheckFlatLists(Tree, Tree.Strings());
}

// ----------------------------------------------------------------- model

// Each operation is one byte (kind) followed by its arguments. Items are
// chosen by a byte taken modulo the number of items.
// Moves Item (if any) under Target, to the top without one, unless Target
// lies in Item's own subtree.
inline void MoveUnlessInside(TLxItemTree& Tree, TLxItemProp* Item, TLxItemProp* Target) {
    if (!Item) return;
    for (TLxItemProp* p = Target; p; p = p->ParentItem())
        if (p == Item) return;
    Item->SetCollection(Target ? Target->Items() : Tree.Items());
}

inline std::string RunModelOps(const std::uint8_t* Data, std::size_t Size) {
    TByteReader in(Data, Size);
    TLxItemTree tree;
    int steps = 0;
    while (!in.AtEnd() && steps++ < 400) {
        const std::uint8_t op = in.Byte() % 16;
        auto pick = [&]() -> TLxItemProp* {
            const int n = tree.AllItemCount();
            const std::uint8_t b = in.Byte();
            return n == 0 ? nullptr : tree.AllItems(b % n);
        };
        // A collection: the top one or an item's sub-items.
        auto pickProps = [&]() -> TLxItemProps* {
            TLxItemProp* item = (in.Byte() & 1) ? pick() : nullptr;
            return item ? item->Items() : tree.Items();
        };
        try {
            switch (op) {
            case 0: // add by path
            case 1: {
                QString path = in.Name();
                const int steps2 = in.Byte() % 4;
                for (int i = 0; i < steps2; ++i)
                    path += QLatin1Char('.') + in.Name();
                const QString value = in.Name();
                const bool alwaysNew = in.Byte() & 1;
                pickProps()->AddByPath(path, value, alwaysNew);
                break;
            }
            case 2: // rename
                if (TLxItemProp* item = pick()) item->SetName(in.Name());
                break;
            case 3: // delete with the subtree
                if (TLxItemProp* item = pick()) delete item;
                break;
            case 4: { // move within its collection
                if (TLxItemProp* item = pick()) {
                    const int n = item->Collection()->Count();
                    item->SetIndex(in.Byte() % n);
                }
                break;
            }
            case 5: { // move to another collection, never into its own subtree
                TLxItemProp* item = pick();
                TLxItemProp* target = (in.Byte() & 1) ? pick() : nullptr;
                MoveUnlessInside(tree, item, target);
                break;
            }
            case 6: // sort
                pickProps()->Sort(in.Byte() & 1);
                break;
            case 7: // sorted flag
                pickProps()->SetSorted(in.Byte() & 1);
                break;
            case 8: // expand or collapse one item
                if (TLxItemProp* item = pick()) item->SetExpanded(in.Byte() & 1);
                break;
            case 9: // expand or collapse a subtree
                if (TLxItemProp* item = pick()) {
                    if (in.Byte() & 1)
                        item->ExpandAll();
                    else
                        item->CollapseAll();
                }
                break;
            case 10: // categorise
                if (TLxItemProp* item = pick()) item->SetCategory(in.Byte() & 1);
                break;
            case 11: // a category, a default category
                if (in.Byte() & 1)
                    pickProps()->AddCategory(in.Name());
                else
                    pickProps()->EnsureDefaultCategory();
                break;
            case 12: // visibility and read-only
                if (TLxItemProp* item = pick()) {
                    const std::uint8_t b = in.Byte();
                    if (b & 1)
                        item->SetVisible(b & 2);
                    else
                        item->SetReadOnly(b & 2);
                }
                break;
            case 13: { // settings of the tree
                const std::uint8_t b = in.Byte();
                TILEDisplayOptions d = tree.DisplayOptions();
                if (b & 1)
                    d.Include(TILEDisplayOption::doShowReadOnly);
                else
                    d.Exclude(TILEDisplayOption::doShowReadOnly);
                tree.SetDisplayOptions(d);
                tree.SetCaseSensitive(b & 2);
                TILEPropOptions p = tree.PropertyOptions();
                if (b & 4)
                    p.Include(TILEPropOption::propUnique);
                else
                    p.Exclude(TILEPropOption::propUnique);
                tree.SetPropertyOptions(p);
                break;
            }
            case 14: // value and lines through the line view
                if (TLxItemProp* item = pick()) {
                    item->SetValue(in.Name());
                } else {
                    tree.Strings()->Add(in.Name() + QLatin1Char('=') + in.Name());
                }
                break;
            case 15: { // the whole text back in again
                // The first round may normalise (names holding "=" or the
                // delimiter, trailing blanks, parents merged by name); a
                // second round must change nothing more.
                tree.Strings()->SetText(tree.Strings()->Text());
                const QString text = tree.Strings()->Text();
                tree.Strings()->SetText(text);
                // A sorted collection places a line among siblings of equal
                // name before them, so their order may turn; the lines may not.
                auto lines = [](const QString& t) {
                    QStringList l = t.split(QStringLiteral("\r\n"));
                    l.sort();
                    return l;
                };
                if (lines(tree.Strings()->Text()) != lines(text))
                    return "text changed by loading it again:\n" + text.toStdString() +
                           "---- became ----\n" + tree.Strings()->Text().toStdString();
                break;
            }
            }
        } catch (const Exception& e) {
            if (e.Message().isEmpty()) return "error without a message";
        }
        const std::string broken = CheckFlatLists(tree);
        if (!broken.empty()) return "after operation " + std::to_string(op) + ": " + broken;
    }
    return {};
}

// ------------------------------------------------------------- line view

// The bytes as a file: load it, save it, load the saved file and save again.
// The two saves must be equal, and neither load may lose the tree's
// invariants. Folder is a scratch folder of the caller.
inline std::string RunLineView(const std::uint8_t* Data, std::size_t Size, const QString& Folder) {
    const QString input = Folder + QStringLiteral("/input.ini");
    const QString first = Folder + QStringLiteral("/first.ini");
    const QString second = Folder + QStringLiteral("/second.ini");
    {
        QFile f(input);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return "scratch file not writable";
        f.write(reinterpret_cast<const char*>(Data), static_cast<qint64>(Size));
    }
    QByteArray saved[2];
    const QString from[2] = {input, first};
    const QString to[2] = {first, second};
    for (int round = 0; round < 2; ++round) {
        TLxItemTree tree;
        // The first byte varies the settings a file is read with.
        const std::uint8_t b = Size > 0 ? Data[0] : 0;
        if (b & 1) tree.SetPathDelimiter(QStringLiteral("/"));
        if (b & 2) {
            TILEPropOptions p;
            p.Include(TILEPropOption::propUnique);
            tree.SetPropertyOptions(p);
        }
        tree.SetCaseSensitive(b & 4);
        try {
            tree.Strings()->LoadFromFile(from[round]);
        } catch (const Exception& e) {
            if (e.Message().isEmpty()) return "load refused without a message";
            return {};
        }
        std::string broken = CheckFlatLists(tree);
        if (!broken.empty()) return "after load " + std::to_string(round + 1) + ": " + broken;
        try {
            tree.Strings()->SaveToFile(to[round]);
        } catch (const Exception& e) {
            return "save failed: " + e.Message().toStdString();
        }
        saved[round] = ReadFileBytes(to[round]);
        // The streamed save writes what the whole text holds.
        if (saved[round] != EncodeText(tree.Strings()->Text(), tree.Strings()->Encoding()))
            return "saved bytes differ from the encoded text";
    }
    if (saved[0] != saved[1]) return "second save differs from the first";
    return {};
}

// --------------------------------------------------------- layout document

// Where the file ends and the edits begin in a layout document's input.
inline constexpr char LayoutEditsMark[] = "\n%%edits%%\n";

// The bytes up to LayoutEditsMark as a file, what follows as edits (all of
// it a file when there is no mark): the file loaded into a layout document
// saves unedited as the very bytes; the edits go through the tree, which
// keeps its flat lists; the saved result loads again and saves unedited as
// itself.
inline std::string RunLayoutDocument(const std::uint8_t* Data, std::size_t Size) {
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    const qsizetype mark = input.indexOf(LayoutEditsMark);
    const QByteArray file = mark < 0 ? QByteArray(input) : input.first(mark);
    const QByteArray edits =
        mark < 0 ? QByteArray() : input.sliced(mark + qsizetype(sizeof(LayoutEditsMark)) - 1);
    TByteReader in(reinterpret_cast<const std::uint8_t*>(edits.constData()),
                   static_cast<std::size_t>(edits.size()));
    TLxItemTree tree;
    // The first byte of the edits varies the settings the file is read with.
    const std::uint8_t settings = in.Byte();
    if (settings & 1) tree.SetPathDelimiter(QStringLiteral("/"));
    if (settings & 2) {
        TILEPropOptions p;
        p.Include(TILEPropOption::propUnique);
        tree.SetPropertyOptions(p);
    }
    tree.SetCaseSensitive(settings & 4);
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes(file);
    std::string broken = CheckFlatLists(tree);
    if (!broken.empty()) return "after the load: " + broken;
    if (doc.SaveToBytes() != file) return "unedited save differs from the file";

    int steps = 0;
    while (!in.AtEnd() && steps++ < 200) {
        const std::uint8_t op = in.Byte() % 12;
        auto pick = [&]() -> TLxItemProp* {
            const int n = tree.AllItemCount();
            const std::uint8_t b = in.Byte();
            return n == 0 ? nullptr : tree.AllItems(b % n);
        };
        try {
            switch (op) {
            case 0: // a value
                if (TLxItemProp* item = pick()) item->SetValue(in.Name());
                break;
            case 1: // a name
                if (TLxItemProp* item = pick()) item->SetName(in.Name());
                break;
            case 2: { // a new item under a section, a group or a key, or at the top
                TLxItemProp* parent = (in.Byte() & 1) ? pick() : nullptr;
                TLxItemProps* items = parent ? parent->Items() : tree.Items();
                const int n = items->Count();
                TLxItemProp* item =
                    (in.Byte() & 1) ? items->Add() : items->Insert(in.Byte() % (n + 1));
                item->SetName(in.Name());
                item->SetValue(in.Name());
                break;
            }
            case 3: { // a new section, sometimes with a key
                TLxItemProp* section = tree.Items()->Add();
                section->SetName(QLatin1Char('[') + in.Name() + QLatin1Char(']'));
                if (in.Byte() & 1) section->Items()->AddByPath(in.Name(), in.Name(), true);
                break;
            }
            case 4: { // a new item along a path
                TLxItemProp* parent = (in.Byte() & 1) ? pick() : nullptr;
                QString path = in.Name();
                if (in.Byte() & 1) path += tree.PathDelimiter() + in.Name();
                (parent ? parent->Items() : tree.Items())
                    ->AddByPath(path, in.Name(), in.Byte() & 1);
                break;
            }
            case 5: // an item and its subtree deleted
                if (TLxItemProp* item = pick()) delete item;
                break;
            case 6: // moved within its collection
                if (TLxItemProp* item = pick())
                    item->SetIndex(in.Byte() % item->Collection()->Count());
                break;
            case 7: { // moved to another collection, never into its own subtree
                TLxItemProp* item = pick();
                TLxItemProp* target = (in.Byte() & 1) ? pick() : nullptr;
                MoveUnlessInside(tree, item, target);
                break;
            }
            case 8: // sorted
                if (TLxItemProp* item = (in.Byte() & 1) ? pick() : nullptr)
                    item->Items()->SetSorted(in.Byte() & 1);
                else
                    tree.Items()->SetSorted(in.Byte() & 1);
                break;
            case 9: // a save between edits
                doc.SaveToBytes();
                break;
            case 10: // a setting commented out or turned on
                if (TLxItemProp* item = pick()) doc.SetCommentedOut(item, in.Byte() & 1);
                break;
            case 11: // a value over lines
                if (TLxItemProp* item = pick())
                    item->SetValue(
                        in.Name() + QLatin1Char('\n') + in.Name() +
                        ((in.Byte() & 1) ? QStringLiteral("\\\n") : QStringLiteral("\n")) +
                        in.Name());
                break;
            }
        } catch (const Exception& e) {
            if (e.Message().isEmpty()) return "error without a message";
        }
        broken = CheckFlatLists(tree);
        if (!broken.empty()) return "after edit " + std::to_string(op) + ": " + broken;
    }
    const QByteArray saved = doc.SaveToBytes();
    TLxItemTree again;
    again.SetPathDelimiter(tree.PathDelimiter());
    TLxLayoutDocument reloaded(&again);
    reloaded.LoadFromBytes(saved);
    broken = CheckFlatLists(again);
    if (!broken.empty()) return "after loading the saved file: " + broken;
    if (reloaded.SaveToBytes() != saved) return "the saved file does not save unedited as itself";
    return {};
}

} // namespace BrindleFuzz
