#pragma once
// Component settings storage: a component writes its published settings into
// a tree of nodes, the tree becomes text, and the text reads back into a tree
// from which the component runs its setters again.
//
// Text form (UTF-8, one entry per line, two spaces of indentation per level):
//
//   TLxItemListEditor {
//     Indent = 17
//     Options = [goFixedVertLine, goEditing]
//     PathDelimiter = "::"
//     TitleCaptions = ("Value", "Property")
//     ValueFont {
//       Name = "Sans Serif"
//       Size = 9
//     }
//     Items {
//       item {
//         Name = "A"
//       }
//     }
//   }
//
// An entry is either `Name = value` or `Name {` followed by its entries and a
// closing `}`. Names may repeat (the items of a collection are all `item`),
// and the order of entries is kept. A value is one of:
//   integer          -12
//   identifier       True, goVertical, clWindow, #800080
//   string           "text" with \" \\ \n \r \t and \uXXXX escapes
//   set              [member, member]
//   string list      ("line", "line")
// What is stored and what is left out (stored defaults) is decided by the
// component that writes; absent entries keep the values the constructor set.

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Font.h"
#include "platform/runtime/Object.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TStrings;

// Malformed settings text or a value of the wrong kind.
class EReadError : public Exception {
public:
    using Exception::Exception;
};

// One entry of stored settings: a leaf with a value, or an object with
// entries of its own.
class TStoreNode {
public:
    TStoreNode() = default;
    explicit TStoreNode(QString AName) : Name(std::move(AName)), IsObject(true) {}

    QString Name;
    QString Value; // raw value text of a leaf
    bool IsObject = false;
    std::vector<TStoreNode> Children;

    // Writing.
    void WriteInteger(const QString& AName, int V);
    void WriteBool(const QString& AName, bool V);
    void WriteString(const QString& AName, const QString& V);
    void WriteIdent(const QString& AName, const QString& V);
    void WriteSet(const QString& AName, const QStringList& Members);
    void WriteStrings(const QString& AName, const QStringList& Lines);
    void WriteStrings(const QString& AName, const TStrings& Lines);
    TStoreNode& AddObject(const QString& AName);

    // Reading. Find gives the first entry of that name, or nullptr.
    const TStoreNode* Find(const QString& AName) const;
    bool Has(const QString& AName) const { return Find(AName) != nullptr; }
    int AsInteger() const;
    bool AsBool() const;
    QString AsString() const;
    QString AsIdent() const;
    QStringList AsSet() const;
    QStringList AsStrings() const;

    // Whole text and back. Parse raises EReadError on malformed text.
    QString ToText() const;
    static TStoreNode Parse(const QString& Text);

    static QString QuoteString(const QString& S);

private:
    void AppendText(QString& Out, int Depth) const;
};

// Fonts are written whole (name, size, colour, style) as a sub-object.
void WriteFont(TStoreNode& Parent, const QString& Name, const TFont& Font);
// Applies the entries present in Node to Font, as one change.
void ReadFont(const TStoreNode& Node, TFont& Font);
QString ColorToIdent(const TColor& Color);
TColor IdentToColor(const QString& Ident);

// Sets stored by member names, in ordinal order.
template <typename E, typename S>
QStringList SetToNames(const S& Set, const std::vector<QString>& Names) {
    QStringList out;
    for (int i = 0; i < static_cast<int>(Names.size()); ++i)
        if (Set.Contains(static_cast<E>(i))) out << Names[i];
    return out;
}
// Unknown member names raise EReadError.
template <typename E, typename S>
S NamesToSet(const QStringList& Members, const std::vector<QString>& Names) {
    S out;
    for (const QString& m : Members) {
        int found = -1;
        for (int i = 0; i < static_cast<int>(Names.size()); ++i)
            if (Names[i] == m) found = i;
        if (found < 0) throw EReadError(QStringLiteral("Invalid set member: %1").arg(m));
        out.Include(static_cast<E>(found));
    }
    return out;
}
// Enumerations stored by member name; unknown names raise EReadError.
int IdentToOrdinal(const QString& Ident, const std::vector<QString>& Names);

// Class registry, filled at program start, so that stored settings that name
// a class can be read.
using TClassFactory = std::function<TObject*()>;
void RegisterClass(const QString& ClassName, TClassFactory Factory = nullptr);
bool IsClassRegistered(const QString& ClassName);
// Makes an object of a registered class with a factory; nullptr otherwise.
TObject* CreateRegisteredClass(const QString& ClassName);
QStringList RegisteredClassNames();
