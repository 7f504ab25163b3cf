// Owned collections: positions of new and moved items.

#include "platform/runtime/Collection.h"

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/RtlConsts.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TCollectionItem* MakeItem(TCollection*) {
    return new TCollectionItem;
}

// Records the notifications and change reports it receives.
class TRecordingCollection : public TCollection {
public:
    // Every item this collection creates is a plain TCollectionItem made by MakeItem.
    TRecordingCollection() : TCollection(MakeItem) {}
    // Items are destroyed here, while the Notify and Update overrides still apply; from the base
    // destructor, the base versions would run.
    ~TRecordingCollection() override { DestroyItems(); }
    std::vector<std::string> Events;

protected:
    void Notify(TCollectionItem* Item, TCollectionNotification Action) override {
        // Each entry holds the action as its integer value and the item's ID, so tests compare
        // plain strings.
        Events.push_back("notify " + std::to_string(static_cast<int>(Action)) + " id " +
                         std::to_string(Item->ID()));
    }
    void Update(TCollectionItem* Item) override {
        Events.push_back(Item ? "update id " + std::to_string(Item->ID()) : "update all");
    }
};

// Returns the IDs in position order, checking on the way that each item's Index equals its
// position.
std::vector<int> IdsOf(const TCollection& C) {
    std::vector<int> ids;
    for (int i = 0; i < C.Count(); ++i) {
        EXPECT_EQ(C.Items(i)->Index(), i);
        ids.push_back(C.Items(i)->ID());
    }
    return ids;
}

// Insert takes positions 0 to Count, a move 0 to Count - 1; anything else
// raises the list index error naming the position, and neither the items,
// their order nor the reports change.
TEST(CollectionPositions, BadPositionsRaiseAndChangeNothing) {
    // Three items at positions 0 to 2: Insert accepts 0 to 3, and SetIndex accepts 0 to 2.
    TRecordingCollection c;
    for (int i = 0; i < 3; ++i)
        c.Add();
    // Its single item cannot move to 1, though 1 is a valid position in c.
    TRecordingCollection other;
    other.Add();
    struct TCase {
        const char* Name;
        int Position;
        std::function<void()> Run;
    };
    const TCase cases[] = {
        {"insert before the first", -1, [&] { c.Insert(-1); }},
        {"insert past the end", 4, [&] { c.Insert(4); }},
        {"insert far past the end", 1000, [&] { c.Insert(1000); }},
        {"move before the first", -1, [&] { c.Items(2)->SetIndex(-1); }},
        {"move to the count", 3, [&] { c.Items(0)->SetIndex(3); }},
        {"move far past the end", 7, [&] { c.Items(1)->SetIndex(7); }},
        {"move in another collection", 1, [&] { other.Items(0)->SetIndex(1); }},
    };
    const std::vector<int> before = IdsOf(c);
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        c.Events.clear();
        try {
            t.Run();
            // Reached only when Run returns without raising anything.
            ADD_FAILURE() << "no exception";
        } catch (const EListError& e) {
            // The message is the list index error formatted with the refused position, for example
            // -1 or 1000.
            EXPECT_EQ(e.Message(),
                      Format(QString::fromUtf8(RtlConsts::SListIndexError), t.Position));
        }
        EXPECT_EQ(IdsOf(c), before);
        EXPECT_TRUE(c.Events.empty());
        // A failed move in the other collection must not add or drop its item.
        EXPECT_EQ(other.Count(), 1);
    }
}

TEST(CollectionPositions, TheEndsArePlaces) {
    TRecordingCollection c;
    const int a = c.Add()->ID();
    const int b = c.Add()->ID();
    // With two items, Insert(2) is at Count and so appends; Insert(0) then puts an item in front,
    // giving atFront, a, b, atEnd.
    const int atEnd = c.Insert(2)->ID();
    const int atFront = c.Insert(0)->ID();
    EXPECT_EQ(IdsOf(c), (std::vector<int>{atFront, a, b, atEnd}));
    c.Events.clear();
    // Moving position 0 to Count - 1 = 3 is allowed, and it is reported once as an update of all
    // (Update with no item) rather than per item.
    c.Items(0)->SetIndex(3);
    EXPECT_EQ(IdsOf(c), (std::vector<int>{a, b, atEnd, atFront}));
    EXPECT_EQ(c.Events, (std::vector<std::string>{"update all"}));
    // A move to where the item stands reports nothing.
    c.Events.clear();
    c.Items(1)->SetIndex(1);
    EXPECT_TRUE(c.Events.empty());
}

} // namespace
