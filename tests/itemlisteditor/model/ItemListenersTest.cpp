// The tree's reports to its listeners: any number of them, in the order
// they came, each report with the origin of its change.
#include "itemlisteditor/model/LxItemTree.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Each TRecorder appends one formatted line per report to a log it shares with the other
// recorders, so the joined log shows both the order of reports and which listener heard each one.
// Tests compare that log with the sequence they expect. TLxChangeOriginScope sets the origin for
// the calls made inside it, and scopes can nest. OnReport lets a listener change the listener list
// while a report is still being delivered.
const char* OriginName(TLxChangeOrigin Origin) {
    switch (Origin) {
    case TLxChangeOrigin::Program:
        return "program";
    case TLxChangeOrigin::User:
        return "user";
    case TLxChangeOrigin::Replay:
        return "replay";
    }
    return "?";
}

// Writes "name: what item origin" for each report into a shared log.
class TRecorder : public TLxItemListener {
public:
    // The log is held by reference, so it must outlive the recorder.
    TRecorder(const char* Name, QStringList& Log) : FName(Name), FLog(Log) {}
    // When set, this runs after each recorded report, from inside the tree's notification.
    std::function<void()> OnReport;

    void ItemNotified(TLxItemProp* Item, TCollectionNotification Action,
                      TLxChangeOrigin Origin) override {
        // Any other notification action is left out of the log.
        if (Action == TCollectionNotification::cnAdded)
            Record("added", Item, Origin);
        else if (Action == TCollectionNotification::cnExtracting)
            Record("leaving", Item, Origin);
    }
    void ItemUpdated(TLxItemProp* Item, TLxChangeOrigin Origin) override {
        Record("changed", Item, Origin);
    }

private:
    void Record(const char* What, TLxItemProp* Item, TLxChangeOrigin Origin) {
        // A report without an item logs "-" as the name. An item that has no name yet logs an
        // empty name, which leaves two spaces in the line.
        FLog << QStringLiteral("%1: %2 %3 %4")
                    .arg(FName, What, Item ? Item->Name() : QStringLiteral("-"),
                         OriginName(Origin));
        if (OnReport) OnReport();
    }
    QString FName;
    QStringList& FLog;
};

TEST(ItemListeners, EveryListenerHearsEveryReportWithItsOrigin) {
    TLxItemTree tree;
    QStringList log;
    TRecorder first("first", log);
    TRecorder second("second", log);
    TLxItemProp* item = tree.Items()->AddByPath("Key", "", false);
    tree.AddItemListener(&first);
    tree.AddItemListener(&second);
    // Adding the same listener twice must not double its reports. Each expected line for first
    // appears once.
    tree.AddItemListener(&first); // told once all the same
    {
        const TLxChangeOriginScope user(&tree, TLxChangeOrigin::User);
        item->SetValue("typed");
        {
            // The inner scope overrides User with Replay. On leaving it, User is in force again
            // for the next SetValue.
            const TLxChangeOriginScope replay(&tree, TLxChangeOrigin::Replay);
            item->SetValue("replayed");
        }
        item->SetValue("typed again");
    }
    // After this, only second is told, and the origin is back to Program because every scope has
    // ended.
    tree.RemoveItemListener(&first);
    item->SetValue("from code");

    EXPECT_EQ(log.join("\n").toStdString(), QStringList({
                                                            "first: changed Key user",
                                                            "second: changed Key user",
                                                            "first: changed Key replay",
                                                            "second: changed Key replay",
                                                            "first: changed Key user",
                                                            "second: changed Key user",
                                                            "second: changed Key program",
                                                        })
                                                .join("\n")
                                                .toStdString());
    EXPECT_EQ(tree.ChangeOrigin(), TLxChangeOrigin::Program);

    // Items that arrive and leave carry the origin too.
    log.clear();
    {
        const TLxChangeOriginScope user(&tree, TLxChangeOrigin::User);
        // The item is still unnamed when it is added, so its "added" line has an empty name. By
        // the time it leaves, it is named "Other".
        delete tree.Items()->AddByPath("Other", "", false);
    }
    EXPECT_TRUE(log.contains("second: added  user")) << log.join("\n").toStdString();
    EXPECT_TRUE(log.contains("second: leaving Other user")) << log.join("\n").toStdString();
    // The recorders are declared after the tree, so they are destroyed first. They are removed
    // here before that happens.
    tree.RemoveItemListener(&second);
}

TEST(ItemListeners, AListenerRemovedDuringAReportHearsNoMoreOfIt) {
    TLxItemTree tree;
    QStringList log;
    TRecorder first("first", log);
    TRecorder second("second", log);
    TRecorder third("third", log);
    TLxItemProp* item = tree.Items()->AddByPath("Key", "", false);
    tree.AddItemListener(&first);
    tree.AddItemListener(&second);
    // The first listener, on hearing the report, removes the second and
    // adds a third, which hears only the reports after this one.
    bool done = false;
    first.OnReport = [&] {
        // std::exchange makes the edit happen on the first report only. Later reports just pass
        // through.
        if (std::exchange(done, true)) return;
        tree.RemoveItemListener(&second);
        tree.AddItemListener(&third);
    };
    item->SetValue("v");
    item->SetValue("w");
    // First report: first hears it and removes second, so second is not told; third is added but
    // does not hear this one. Second report: first and third hear it.
    EXPECT_EQ(log.join("\n").toStdString(), QStringList({
                                                            "first: changed Key program",
                                                            "first: changed Key program",
                                                            "third: changed Key program",
                                                        })
                                                .join("\n")
                                                .toStdString());
    EXPECT_FALSE(tree.HasItemListener(&second));
    tree.RemoveItemListener(&first);
    tree.RemoveItemListener(&third);
}

} // namespace
