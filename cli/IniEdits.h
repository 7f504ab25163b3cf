#pragma once
// The edits brindle-ini makes, on a tree loaded by the layout-keeping
// document: sections are top-level items named "[Name]" with their keys
// below; keys before the first section are the top-level items that are no
// section (SECTION ""). A key is named by its path below its section, split
// at the tree's path delimiter as the editor shows it.
//
// A section name may occur more than once, and a key more than once in a
// section: they are read as one section whose later keys win, as most
// readers of such files do. A read gives the last value; a set changes the
// last line that holds the key; a delete removes every one of them.
//
// A value that goes on over lines (continuation lines) reads as its parts
// joined by "\n"; a value set with line breaks goes on over lines where
// the file has a form for them, and is refused where it has none (a line
// break must never make a line of its own).

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TLxItemProp;
class TLxItemTree;
class TLxLayoutDocument;

class TIniEdits {
public:
    TIniEdits(TLxItemTree& Tree, TLxLayoutDocument& Document);

    // The section names in the file's order, each once, without brackets.
    QStringList SectionNames() const;
    bool HasSection(const QString& Section) const;
    // The keys of Section (all of its occurrences) with their last values,
    // in the order of their first line; commented-out settings are left out.
    std::vector<std::pair<QString, QString>> Keys(const QString& Section) const;
    // The last value of Key in Section; false when the key is not set.
    bool Value(const QString& Section, const QString& Key, QString& Out) const;

    enum class TSetResult { Changed, Unchanged, Missing };
    // Sets Key in Section: the last line holding it, else a commented-out
    // default of it turned on in place, else a new line after the section's
    // last key (the section is made at the end when missing). Existing: only
    // a key that is set counts; Missing otherwise and nothing changes. A
    // value whose line breaks the file cannot carry on continuation lines
    // raises an Exception before anything changes.
    TSetResult Set(const QString& Section, const QString& Key, const QString& Value, bool Existing);
    // Deletes every line holding Key in Section; false when there is none.
    bool DeleteKey(const QString& Section, const QString& Key);
    // Deletes every occurrence of Section with its keys (comments and blank
    // lines stay); false when there is none.
    bool DeleteSection(const QString& Section);

private:
    // The items that hold the sections' keys: the section items named
    // Section, or nullptr once for the keys before the first section.
    std::vector<TLxItemProp*> Scopes(const QString& Section) const;
    bool IsTopKey(const TLxItemProp* Item) const;
    // The items along Key in the scopes, in the file's order.
    std::vector<TLxItemProp*> Find(const QString& Section, const QString& Key) const;
    void Collect(TLxItemProp* Scope, const QStringList& Steps,
                 std::vector<TLxItemProp*>& Out) const;
    bool IsSet(const TLxItemProp* Item) const;
    // The path of Item below its section.
    QString KeyPath(const TLxItemProp* Item) const;
    TLxItemProp* AddKey(TLxItemProp* Scope, const QStringList& Steps, const QString& Value);
    int TopKeyEnd() const;
    bool SameName(const QString& A, const QString& B) const;
    // Item's value with "\n" between the parts of a value over lines; a
    // value with "\n" as an item holds it (see LxValueLineBreak).
    static QString ValueOf(const TLxItemProp* Item);
    static QString Held(QString Value);
    // Raises the error when Value given to Item (nullptr: a new key) would
    // lose its line breaks.
    void CheckHolds(const TLxItemProp* Item, const QString& Key, const QString& Value) const;

    TLxItemTree& FTree;
    TLxLayoutDocument& FDocument;
};
