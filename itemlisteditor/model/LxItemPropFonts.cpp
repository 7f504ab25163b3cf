/*
 * Fonts of items are made only when needed: an item without its own font shows the font found by
 * walking up through its plain-class ancestors. That walk ends at an owner of another class, at
 * the font the collection's top-level items were made with, or at a default font. A made font's
 * change handler sends edits into FollowFont, which passes them down to following children. The
 * Inherit methods copy a parent's or the editor's font into items whose parent-font flag is set.
 */
#include "itemlisteditor/model/LxItemProps.h"
#include "itemlisteditor/model/LxItemPropsDetail.h"

#include "itemlisteditor/model/LxTreeWalk.h"

using namespace LxItemPropsDetail;

namespace {

const TFont& DefaultFont() {
    static const TFont font;
    return font;
}

} // namespace

// ------------------------------------------------------------------- fonts

TFont* TLxItemProp::GetFont() const {
    MakeFont(false);
    return OwnFont(false);
}

TFont* TLxItemProp::GetValueFont() const {
    MakeFont(true);
    return OwnFont(true);
}

// The first own font on the way up wins. An owner item of another class is asked through its own
// Font or ValueFont, which may make that font. Example: an unmade item under an unmade plain
// parent, whose parent has its own font, resolves to that grandparent's font.
const TFont& TLxItemProp::FontValue(bool Value) const {
    for (const TLxItemProp* item = this;;) {
        if (const TFont* own = item->OwnFont(Value)) return *own;
        const TLxItemProps* c = item->Collection();
        if (c && c->FOwnerItem) {
            const TLxItemProp* parent = c->FOwnerItem;
            if (!IsPlainItem(parent)) return Value ? *parent->ValueFont() : *parent->Font();
            item = parent;
            continue;
        }
        if (c) {
            const TFont* top = Value ? c->FTopValueFont.get() : c->FTopFont.get();
            if (top) return *top;
        }
        // Reached only at the top with no top font recorded, or for an item outside any
        // collection.
        return DefaultFont();
    }
}

// The new font copies the resolved value, so making it never changes how the item looks.
void TLxItemProp::MakeFont(bool Value) const {
    if (OwnFont(Value)) return;
    MakeOwnFont(Value, &FontValue(Value));
}

void TLxItemProp::MakeOwnFont(bool Value, const TFont* Source) const {
    auto font = std::make_unique<TFont>();
    if (Source) font->Assign(Source);
    auto* self = const_cast<TLxItemProp*>(this);
    // Any later change to this font object reaches ItemFontChanged. Value is captured so the
    // handler checks the same slot it was made for.
    font->OnChange = [self, Value](TObject*) { self->ItemFontChanged(self->OwnFont(Value)); };
    TExtra* extra = Extra();
    (Value ? extra->ValueFont : extra->Font) = std::move(font);
}

void TLxItemProp::AssignFont(bool Value, const TFont& Source) {
    // Copying equal attributes changes nothing, made or not.
    if (!OwnFont(Value) && FontValue(Value).SameAs(Source)) return;
    MakeFont(Value);
    OwnFont(Value)->Assign(&Source);
}

void TLxItemProp::SetFont(const TFont* Value) {
    AssignFont(false, *Value);
}

void TLxItemProp::SetValueFont(const TFont* Value) {
    AssignFont(true, *Value);
}

TFont* TLxItemProp::GetValueColumnFont(int) const {
    return ValueFont();
}

void TLxItemProp::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    // Making the font first keeps the item's current look once it stops following.
    if (!Value) MakeFont(false);
    FParentFont = Value;
    if (Value) InheritFont(ParentItem());
}

void TLxItemProp::SetParentValueFont(bool Value) {
    if (Value == FParentValueFont) return;
    if (!Value) MakeFont(true);
    FParentValueFont = Value;
    if (Value) InheritValueFont();
}

void TLxItemProp::ItemFontChanged(TFont* F) {
    if (!F) return;
    // A font that is neither of the item's own fonts is ignored.
    if (F == OwnFont(false))
        FollowFont(false);
    else if (F == OwnFont(true))
        FollowFont(true);
}

void TLxItemProp::FollowFont(bool Value) {
    // The item's font changed (or, unmade, the font it follows did): it no
    // longer counts as following while its children take the change, then
    // it repaints and reports. Unmade children follow by themselves (they
    // are of the plain class) and are walked; the others take the change.
    auto begin = [&](TLxItemProp* item) {
        if (item != this) {
            TLxItemProp* parent = item->ParentItem();
            // A name font follows only across items of the same category kind, matching
            // InheritFont, which skips over an item of the other kind.
            const bool follows =
                Value ? !item->OwnFont(true)
                      : !item->OwnFont(false) && item->FCategory == parent->FCategory;
            if (!follows) {
                if (Value)
                    item->InheritValueFont();
                else
                    item->InheritFont(parent);
                // The child takes the change through its Inherit method, which does nothing when
                // its flag is off; its subtree is not walked here.
                return false;
            }
        }
        if (Value)
            item->FParentValueFont = false;
        else
            item->FParentFont = false;
        return true;
    };
    auto end = [Value](TLxItemProp* item) {
        TLxItemOwner* editor = item->Editor();
        if (editor && item->IsRowVisible()) editor->InvalidateItem(item);
        item->ReportChange();
        // An unmade font follows again at once, as after an inherited change.
        if (!Value && !item->OwnFont(false)) item->FParentFont = true;
        if (Value && !item->OwnFont(true)) item->FParentValueFont = true;
    };
    LxWalk(this, begin, end);
}

void TLxItemProp::InheritFont(TLxItemProp* Source) {
    if (!FParentFont) return;
    if (!OwnFont(false)) {
        // An unmade top-level font follows the editor's font as the item was
        // made with it: an unchanged editor font changes nothing.
        TLxItemOwner* editor = Source ? nullptr : Editor();
        if (editor && !ParentItem() && !FCategory && FontValue(false).SameAs(*editor->Font()))
            return;
        MakeFont(false);
    }
    if (Source) {
        // A source of the other kind (category versus plain) does not set this item's font. Its
        // children of the source's own kind take it instead.
        if (Source->Category() == FCategory)
            OwnFont(false)->Assign(IsPlainItem(Source) ? &Source->FontValue(false)
                                                       : Source->Font());
        else
            // The source's font passes over this item to its own kind below.
            for (int i = 0; i < ItemCount(); ++i)
                SubItems()->Items(i)->InheritFont(Source);
    } else if (TLxItemOwner* editor = Editor()) {
        // With no source item, category items take the editor's category font and other items its
        // main font.
        OwnFont(false)->Assign(FCategory ? editor->CategoryFont() : editor->Font());
    }
    FParentFont = true;
}

void TLxItemProp::InheritValueFont() {
    if (!FParentValueFont) return;
    TLxItemProp* parent = ParentItem();
    if (!OwnFont(true)) {
        TLxItemOwner* editor = parent ? nullptr : Editor();
        // Value fonts have no category rule, so an unmade top-level value font is compared only
        // with the editor's value font.
        if (editor && FontValue(true).SameAs(*editor->ValueFont())) return;
        MakeFont(true);
    }
    if (parent)
        OwnFont(true)->Assign(IsPlainItem(parent) ? &parent->FontValue(true) : parent->ValueFont());
    else if (TLxItemOwner* editor = Editor())
        OwnFont(true)->Assign(editor->ValueFont());
    FParentValueFont = true;
}
