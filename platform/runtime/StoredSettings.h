#pragma once
// A class's stored settings as one table. Each entry names a setting and
// says how it is written (and when it is left out: its default) and how it
// is read back. WriteSettings and ReadSettings of the class both walk the
// same table, so the two cannot name different settings or disagree on a
// default.
//
// Entries are listed in the order they are written, which is the stored
// form. ReadOrder says when an entry is read: settings that depend on
// others come after them (entries of equal ReadOrder are read in table
// order). An entry absent from the stored node is not read at all, unless
// it says what its absence means (ReadAbsent).

#include "platform/runtime/ComponentStore.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template <typename C> struct TStoredSetting {
    QString Name;
    int ReadOrder = 0;
    // Writes the setting of the object into the node under Name, unless it
    // is the default.
    std::function<void(const C& Object, TStoreNode& Node, const QString& Name)> Write;
    // Applies a stored entry (found by Name) to the object.
    std::function<void(C& Object, const TStoreNode& Entry)> Read;
    // For the few settings whose absence means their default (rather than
    // "leave as it is"): applies the default. Empty for all others.
    std::function<void(C& Object)> ReadAbsent = nullptr;
};

template <typename C> class TStoredSettings {
public:
    explicit TStoredSettings(std::vector<TStoredSetting<C>> Entries)
        : FEntries(std::move(Entries)) {
        for (const TStoredSetting<C>& e : FEntries)
            FReading.push_back(&e);
        std::stable_sort(FReading.begin(), FReading.end(),
                         [](const TStoredSetting<C>* A, const TStoredSetting<C>* B) {
                             return A->ReadOrder < B->ReadOrder;
                         });
    }
    TStoredSettings(const TStoredSettings&) = delete;
    TStoredSettings& operator=(const TStoredSettings&) = delete;

    void Write(const C& Object, TStoreNode& Node) const {
        for (const TStoredSetting<C>& e : FEntries)
            e.Write(Object, Node, e.Name);
    }
    void Read(C& Object, const TStoreNode& Node) const {
        for (const TStoredSetting<C>* e : FReading)
            if (const TStoreNode* entry = Node.Find(e->Name))
                e->Read(Object, *entry);
            else if (e->ReadAbsent)
                e->ReadAbsent(Object);
    }
    const std::vector<TStoredSetting<C>>& Entries() const { return FEntries; }

private:
    std::vector<TStoredSetting<C>> FEntries;
    std::vector<const TStoredSetting<C>*> FReading; // FEntries in ReadOrder
};

// --- How values of one kind are stored -------------------------------------

struct TStoredInteger {
    using Type = int;
    void Write(TStoreNode& Node, const QString& Name, int Value) const {
        Node.WriteInteger(Name, Value);
    }
    int Read(const TStoreNode& Entry) const { return Entry.AsInteger(); }
};

struct TStoredBool {
    using Type = bool;
    void Write(TStoreNode& Node, const QString& Name, bool Value) const {
        Node.WriteBool(Name, Value);
    }
    bool Read(const TStoreNode& Entry) const { return Entry.AsBool(); }
};

struct TStoredString {
    using Type = QString;
    void Write(TStoreNode& Node, const QString& Name, const QString& Value) const {
        Node.WriteString(Name, Value);
    }
    QString Read(const TStoreNode& Entry) const { return Entry.AsString(); }
};

struct TStoredColor {
    using Type = TColor;
    void Write(TStoreNode& Node, const QString& Name, const TColor& Value) const {
        Node.WriteIdent(Name, ColorToIdent(Value));
    }
    TColor Read(const TStoreNode& Entry) const { return IdentToColor(Entry.AsIdent()); }
};

// The reading order of a control's texts: bdLeftToRight or bdRightToLeft.
struct TStoredBiDiMode {
    using Type = Qt::LayoutDirection;
    void Write(TStoreNode& Node, const QString& Name, Qt::LayoutDirection Value) const {
        Node.WriteIdent(Name, Names()[Value == Qt::RightToLeft ? 1 : 0]);
    }
    Qt::LayoutDirection Read(const TStoreNode& Entry) const {
        return IdentToOrdinal(Entry.AsIdent(), Names()) == 1 ? Qt::RightToLeft : Qt::LeftToRight;
    }
    static const std::vector<QString>& Names() {
        static const std::vector<QString> result{QStringLiteral("bdLeftToRight"),
                                                 QStringLiteral("bdRightToLeft")};
        return result;
    }
};

// An enumeration by member name; Names are in ordinal order.
template <typename E> struct TStoredEnum {
    using Type = E;
    const std::vector<QString>* Names;
    void Write(TStoreNode& Node, const QString& Name, E Value) const {
        Node.WriteIdent(Name, (*Names)[static_cast<int>(Value)]);
    }
    E Read(const TStoreNode& Entry) const {
        return static_cast<E>(IdentToOrdinal(Entry.AsIdent(), *Names));
    }
};

// A set of enumeration members by name; Names are in ordinal order.
template <typename E, typename S> struct TStoredSet {
    using Type = S;
    const std::vector<QString>* Names;
    void Write(TStoreNode& Node, const QString& Name, const S& Value) const {
        Node.WriteSet(Name, SetToNames<E>(Value, *Names));
    }
    S Read(const TStoreNode& Entry) const { return NamesToSet<E, S>(Entry.AsSet(), *Names); }
};

// --- Entries ---------------------------------------------------------------

// A value read with Get and set with Set (member functions or callables),
// left out while it equals Default.
template <typename C, typename K, typename G, typename S>
TStoredSetting<C> StoredValue(const char* Name, int ReadOrder, typename K::Type Default, G Get,
                              S Set, K Kind = {}) {
    return {
        QString::fromLatin1(Name), ReadOrder,
        [=](const C& Object, TStoreNode& Node, const QString& AName) {
            const typename K::Type value = std::invoke(Get, Object);
            if (!(value == Default)) Kind.Write(Node, AName, value);
        },
        [=](C& Object, const TStoreNode& Entry) { std::invoke(Set, Object, Kind.Read(Entry)); }};
}

// A value written whatever it is.
template <typename C, typename K, typename G, typename S>
TStoredSetting<C> StoredAlways(const char* Name, int ReadOrder, G Get, S Set, K Kind = {}) {
    return {
        QString::fromLatin1(Name), ReadOrder,
        [=](const C& Object, TStoreNode& Node, const QString& AName) {
            Kind.Write(Node, AName, std::invoke(Get, Object));
        },
        [=](C& Object, const TStoreNode& Entry) { std::invoke(Set, Object, Kind.Read(Entry)); }};
}

// A font, written whole as a sub-object (always); reading applies the
// stored attributes to the object's font. Get returns the font to use.
template <typename C, typename G>
TStoredSetting<C> StoredFont(const char* Name, int ReadOrder, G Get) {
    return {
        QString::fromLatin1(Name), ReadOrder,
        [=](const C& Object, TStoreNode& Node, const QString& AName) {
            WriteFont(Node, AName, *std::invoke(Get, Object));
        },
        [=](C& Object, const TStoreNode& Entry) { ReadFont(Entry, *std::invoke(Get, Object)); }};
}
