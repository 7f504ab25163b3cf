/*
 * Reads and edits INI keys through the item tree that the layout document builds. Top-level items
 * are either section items, which the document's IsSection tells apart, or keys before the first
 * section; a key's sub-items hold the further steps of a dotted path. A section name may occur
 * more than once: Scopes returns every section item of that name, reads go through all of them
 * with later keys winning, and new keys go into the last one. A key counts as set only when it has
 * a value line and is not commented out, and Set turns a commented-out one back on. Values in the
 * tree hold line breaks as LxValueLineBreak; ValueOf and Held convert them to and from '\n'.
 */
#include "cli/IniEdits.h"

#include "itemlisteditor/model/LxIniSyntax.h"
#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemTree.h"
#include "itemlisteditor/model/LxLayoutDocument.h"
#include "platform/runtime/Exceptions.h"

#include <QHash>

#include <functional>

// Holds references only: the tree and the document must outlive this object.
TIniEdits::TIniEdits(TLxItemTree& Tree, TLxLayoutDocument& Document)
    : FTree(Tree), FDocument(Document) {}

namespace {
// The sub-items of Item, nullptr when it has none (without making their
// collection).
TLxItemProps* Children(const TLxItemProp* Item) {
    return Item->ItemCount() > 0 ? Item->Items() : nullptr;
}
} // namespace

bool TIniEdits::SameName(const QString& A, const QString& B) const {
    return FTree.CompareNames(A, B) == 0;
}

// "a\r\nb" and an internal LxValueLineBreak both come out as "a\nb", so callers compare and print
// one form.
QString TIniEdits::ValueOf(const TLxItemProp* Item) {
    QString value = Item->Value();
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    value.replace(QChar(LxValueLineBreak), u'\n');
    return value;
}

// Takes Value by copy and returns it changed, the reverse of ValueOf for '\n'.
QString TIniEdits::Held(QString Value) {
    return Value.replace(u'\n', QChar(LxValueLineBreak));
}

void TIniEdits::CheckHolds(const TLxItemProp* Item, const QString& Key,
                           const QString& Value) const {
    if (!FDocument.CanHoldValue(Item, Value))
        throw Exception(
            QStringLiteral("the value of '%1' has a line break that the file cannot hold on "
                           "continuation lines; not changed")
                .arg(Key));
}

bool TIniEdits::IsTopKey(const TLxItemProp* Item) const {
    return !FDocument.IsSection(Item);
}

std::vector<TLxItemProp*> TIniEdits::Scopes(const QString& Section) const {
    // One scope nullptr stands for the top-level keys, which always exist, even when there are
    // none.
    if (Section.isEmpty()) return {nullptr};
    // The name as a section item holds it; SectionNames strips its first and last characters to
    // get the bare name back.
    const QString name = LxSectionLineName(Section);
    std::vector<TLxItemProp*> out;
    TLxItemProps* top = FTree.Items();
    for (int i = 0; i < top->Count(); ++i) {
        TLxItemProp* item = top->Items(i);
        if (FDocument.IsSection(item) && SameName(item->Name(), name)) out.push_back(item);
    }
    return out;
}

QStringList TIniEdits::SectionNames() const {
    QStringList out;
    TLxItemProps* top = FTree.Items();
    for (int i = 0; i < top->Count(); ++i) {
        const TLxItemProp* item = top->Items(i);
        if (!FDocument.IsSection(item)) continue;
        const QString name = item->Name().mid(1, item->Name().size() - 2);
        // Duplicate section names are listed once, compared with the tree's case rule, and the
        // first spelling is kept.
        if (!out.contains(name, FTree.CaseSensitive() ? Qt::CaseSensitive : Qt::CaseInsensitive))
            out << name;
    }
    return out;
}

bool TIniEdits::HasSection(const QString& Section) const {
    return Section.isEmpty() || !Scopes(Section).empty();
}

bool TIniEdits::IsSet(const TLxItemProp* Item) const {
    return FDocument.HasValueLine(Item) && !FDocument.IsCommentedOut(Item);
}

QString TIniEdits::KeyPath(const TLxItemProp* Item) const {
    QStringList steps;
    for (const TLxItemProp* p = Item; p; p = p->ParentItem()) {
        // Stops at the section item, so a section's name is never part of a path, while a top
        // key's own name is; [S] with a holding b gives a and b joined by the tree's path
        // delimiter.
        if (!p->ParentItem() && FDocument.IsSection(p)) break;
        steps.prepend(p->Name());
    }
    return steps.join(FTree.PathDelimiter());
}

void TIniEdits::Collect(TLxItemProp* Scope, const QStringList& Steps,
                        std::vector<TLxItemProp*>& Out) const {
    // Held in a std::function so that the lambda can call itself.
    const std::function<void(TLxItemProps*, int, bool)> walk = [&](TLxItemProps* Items, int Step,
                                                                   bool Top) {
        if (!Items) return;
        for (int i = 0; i < Items->Count(); ++i) {
            TLxItemProp* item = Items->Items(i);
            // At the top level, section items are skipped so that a section never matches a key
            // step.
            if (Top && !IsTopKey(item)) continue;
            if (!SameName(item->Name(), Steps[Step])) continue;
            // Every match is followed, so repeated names give several results in file order.
            if (Step + 1 == Steps.size())
                Out.push_back(item);
            else
                walk(Children(item), Step + 1, false);
        }
    };
    if (Scope)
        walk(Children(Scope), 0, false);
    else
        walk(FTree.Items(), 0, true);
}

std::vector<TLxItemProp*> TIniEdits::Find(const QString& Section, const QString& Key) const {
    const QString delimiter = FTree.PathDelimiter();
    const QStringList steps =
        delimiter.isEmpty() ? QStringList{Key} : Key.split(delimiter, Qt::KeepEmptyParts);
    std::vector<TLxItemProp*> out;
    for (TLxItemProp* scope : Scopes(Section))
        Collect(scope, steps, out);
    return out;
}

std::vector<std::pair<QString, QString>> TIniEdits::Keys(const QString& Section) const {
    std::vector<std::pair<QString, QString>> out;
    // Maps each path, folded when names ignore case, to its place in out: [S] a=1 followed by a
    // second [S] with a=2 gives one pair ("a", "2") at the place where a first appeared.
    QHash<QString, size_t> places;
    const std::function<void(TLxItemProps*, bool)> walk = [&](TLxItemProps* Items, bool Top) {
        if (!Items) return;
        for (int i = 0; i < Items->Count(); ++i) {
            TLxItemProp* item = Items->Items(i);
            if (Top && !IsTopKey(item)) continue;
            if (IsSet(item)) {
                const QString path = KeyPath(item);
                const QString folded = FTree.CaseSensitive() ? path : path.toCaseFolded();
                const auto place = places.constFind(folded);
                if (place == places.cend()) {
                    places.insert(folded, out.size());
                    out.emplace_back(path, ValueOf(item));
                } else {
                    out[*place].second = ValueOf(item);
                }
            }
            // Sub-items are walked even under a set key, so both a and a.b can be listed.
            walk(Children(item), false);
        }
    };
    for (TLxItemProp* scope : Scopes(Section))
        walk(scope ? Children(scope) : FTree.Items(), !scope);
    return out;
}

bool TIniEdits::Value(const QString& Section, const QString& Key, QString& Out) const {
    const std::vector<TLxItemProp*> found = Find(Section, Key);
    // Searched from the back, so the last set occurrence wins, as in Keys.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (IsSet(*it)) {
            Out = ValueOf(*it);
            return true;
        }
    }
    return false;
}

// The index of the first section item, or the count when there is none; new top keys go there so
// that they stay before every section.
int TIniEdits::TopKeyEnd() const {
    TLxItemProps* top = FTree.Items();
    for (int i = 0; i < top->Count(); ++i)
        if (!IsTopKey(top->Items(i))) return i;
    return top->Count();
}

TLxItemProp* TIniEdits::AddKey(TLxItemProp* Scope, const QStringList& Steps, const QString& Value) {
    TLxItemProps* items = Scope ? Scope->Items() : FTree.Items();
    bool top = !Scope;
    for (int step = 0; step < Steps.size(); ++step) {
        const bool last = step + 1 == Steps.size();
        TLxItemProp* next = nullptr;
        if (!last) {
            // Only the steps before the last reuse an existing item; the last step always gets a
            // new one.
            for (int i = 0; i < items->Count() && !next; ++i) {
                TLxItemProp* item = items->Items(i);
                if ((!top || IsTopKey(item)) && SameName(item->Name(), Steps[step])) next = item;
            }
        }
        if (!next) {
            // A new top-level key is put before the first section, any other new item at the end
            // of its collection.
            next = top ? items->Insert(TopKeyEnd()) : items->Add();
            next->SetName(Steps[step]);
        }
        if (last) {
            next->SetValue(Value);
            return next;
        }
        // Items() makes the sub-collection when it is missing, as Children does not.
        items = next->Items();
        top = false;
    }
    return nullptr;
}

TIniEdits::TSetResult TIniEdits::Set(const QString& Section, const QString& Key,
                                     const QString& Value, bool Existing) {
    const std::vector<TLxItemProp*> found = Find(Section, Key);
    TLxItemProp* commented = nullptr;
    // From the back: the last set occurrence takes the value, and the last commented-out one is
    // kept in case none is set.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (IsSet(*it)) {
            // An equal value leaves the document untouched.
            if (ValueOf(*it) == Value) return TSetResult::Unchanged;
            CheckHolds(*it, Key, Value);
            (*it)->SetValue(Held(Value));
            return TSetResult::Changed;
        }
        if (!commented && FDocument.IsCommentedOut(*it)) commented = *it;
    }
    if (Existing) return TSetResult::Missing;
    // Checked before any change, so a refused value leaves the document as it was.
    CheckHolds(commented, Key, Value);
    if (commented) {
        FDocument.SetCommentedOut(commented, false);
        // The value is written only when it differs from the one on the commented-out line.
        if (ValueOf(commented) != Value) commented->SetValue(Held(Value));
        return TSetResult::Changed;
    }
    std::vector<TLxItemProp*> scopes = Scopes(Section);
    // A missing section is added at the end of the top-level items.
    if (scopes.empty()) {
        TLxItemProp* section = FTree.Items()->Add();
        section->SetName(LxSectionLineName(Section));
        scopes.push_back(section);
    }
    const QString delimiter = FTree.PathDelimiter();
    // A new key goes into the last section of that name.
    AddKey(scopes.back(),
           delimiter.isEmpty() ? QStringList{Key} : Key.split(delimiter, Qt::KeepEmptyParts),
           Held(Value));
    return TSetResult::Changed;
}

bool TIniEdits::DeleteKey(const QString& Section, const QString& Key) {
    std::vector<TLxItemProp*> found = Find(Section, Key);
    bool any = false;
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        // Commented-out occurrences stay; the result is false when no occurrence was set.
        if (!IsSet(*it)) continue;
        (*it)->Collection()->Delete((*it)->Index());
        any = true;
    }
    return any;
}

bool TIniEdits::DeleteSection(const QString& Section) {
    TLxItemProps* top = FTree.Items();
    bool any = false;
    if (Section.isEmpty()) {
        // Every top key is deleted, commented-out ones too, from the back so that the lower
        // indices stay valid; the result is false when there were none.
        for (int i = TopKeyEnd() - 1; i >= 0; --i) {
            top->Delete(i);
            any = true;
        }
        return any;
    }
    std::vector<TLxItemProp*> scopes = Scopes(Section);
    for (auto it = scopes.rbegin(); it != scopes.rend(); ++it) {
        // Each section of that name is deleted with all its keys, last first, so that the earlier
        // indices do not shift.
        top->Delete((*it)->Index());
        any = true;
    }
    return any;
}
