// The layout document: a file loaded into the tree is saved with exactly
// the changes made in the tree, every other byte as it was.

#include "ModelTestSupport.h"

#include "itemlisteditor/model/LxLayoutDocument.h"
#include "itemlisteditor/model/LxTreeWalk.h"
#include "tests/TempFiles.h"

#include <functional>
#include <memory>

namespace {

// The item at Path (split at ".") below the top-level item Top (a section
// such as "[a.b]", whose name is not split), or at Path from the top when
// Top is empty.
TLxItemProp* At(TLxItemTree& Tree, const char* Top, const char* Path) {
    // Lookup begins at the tree's top-level collection. A non-empty Top is matched whole with
    // IndexOfName, so a section name such as "[a.b]" is never split at its dot; only Path is split
    // by FindByPath.
    TLxItemProps* items = Tree.Items();
    if (*Top) {
        const int i = items->IndexOfName(QString::fromUtf8(Top));
        // An unknown section gives nullptr. The row-driven tests check this with ASSERT_NE before
        // using the item.
        if (i < 0) return nullptr;
        // An empty Path under a Top returns the section item itself. For example, At(t, "[Unit]",
        // "") is the header row, whose Items() holds the section's keys.
        if (!*Path) return items->Items(i);
        items = items->Items(i)->Items();
    }
    // With an empty Top, Path is resolved from the top level, as in "top" or "a". Under "[a.b]",
    // Path "x" gives the group x, which holds the children y and z; "x" has no line of its own in
    // the file.
    return items->FindByPath(QString::fromUtf8(Path));
}

// The new item is appended at the end of Items, then named and given a value. It is returned so
// that calls can nest, as in AddItem(AddItem(t.Items(), "[T]", "")->Items(), "y", "2").
TLxItemProp* AddItem(TLxItemProps* Items, const char* Name, const char* Value) {
    TLxItemProp* item = Items->Add();
    item->SetName(QString::fromUtf8(Name));
    item->SetValue(QString::fromUtf8(Value));
    return item;
}

// One table row. In is the file loaded, Edit is an optional change made to the loaded tree, and
// Out is the exact byte string SaveToBytes must return. An empty Edit makes the case a plain round
// trip.
struct Case {
    const char* What;
    QByteArray In;
    std::function<void(TLxItemTree&)> Edit;
    QByteArray Out;
};

// Each case gets a fresh tree and document, so no state leaks between rows. Edits go only through
// the tree's own API; the saved bytes therefore show whether the document followed those changes
// on its own.
void Check(const Case& c) {
    // Many cases run in one loop, so each failure is labelled with the case's What text.
    SCOPED_TRACE(c.What);
    TLxItemTree tree;
    // The document is bound to the tree before loading, so LoadFromBytes fills this tree. The tree
    // is declared first, so it is destroyed after the document.
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes(c.In);
    // A default-constructed std::function is empty, and empty means no edit; the test then checks
    // that loading and saving alone give back In.
    if (c.Edit) c.Edit(tree);
    EXPECT_EQ(doc.SaveToBytes(), c.Out);
}

// A shared input mixing CR LF, lone CR and LF line ends, with no final line end. It also has
// comments marked "#" and ";", blanks around "=", trailing blanks, a tab indent, an empty section,
// a section name containing a dot, dotted keys under one group, duplicate keys and a line without
// "=".
const QByteArray Mixed = "top=1\r\n"
                         "[Unit]\n"
                         "# comment\r"
                         "Description = A unit  \n"
                         "\n"
                         "\tAfter=\tnet.target\r\n"
                         "[Empty]\n"
                         "[a.b]\n"
                         "x.y=1\n"
                         "x.z=2\n"
                         "dup=1\n"
                         "dup=2\n"
                         "no equals here  \n"
                         "; last";

// Each case is loaded and saved untouched, and must come back byte for byte. This covers
// encodings, blank-only lines, LF followed by CR, and an empty file.
TEST(LayoutDocument, UneditedFilesSaveByteForByte) {
    // The UTF-16 input is built with an explicit length of 16. A QByteArray made from a plain C
    // string would stop at the first embedded NUL.
    const Case cases[] = {
        {"CR, LF and CR LF mixed, no final line end", Mixed, {}, Mixed},
        {"UTF-8 byte-order mark",
         "\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\n",
         {},
         "\xEF\xBB\xBF[S]\r\nk=\xC3\xA9\r\n"},
        {"Latin-1", "[S]\nname=caf\xE9\n", {}, "[S]\nname=caf\xE9\n"},
        {"UTF-16 LE",
         QByteArray("\xFF\xFE[\0S\0]\0\n\0k\0=\0v\0", 16),
         {},
         QByteArray("\xFF\xFE[\0S\0]\0\n\0k\0=\0v\0", 16)},
        {"blank lines and spacing only", "\n  \n\t\n a = b \n", {}, "\n  \n\t\n a = b \n"},
        {"LF then CR", "a=1\n\rb=2\n", {}, "a=1\n\rb=2\n"},
        {"empty file", "", {}, ""},
    };
    // Every row goes through the same load, edit and save comparison in Check.
    for (const Case& c : cases)
        Check(c);
}

// Each expected output is the input with one substring replaced. Any byte outside the edited spot
// that differs fails the case, which checks that only changed lines are rewritten and that their
// spacing and line ends are kept.
TEST(LayoutDocument, ChangesWriteOnlyWhatChanged) {
    const Case cases[] = {
        {"a value: name, blanks and \"=\" stay", Mixed,
         [](TLxItemTree& t) { At(t, "[Unit]", "Description")->SetValue("B unit"); },
         QByteArray(Mixed).replace("Description = A unit  \n", "Description = B unit  \n")},
        {"a value after a tab", Mixed,
         [](TLxItemTree& t) { At(t, "[Unit]", "After")->SetValue("x"); },
         QByteArray(Mixed).replace("\tAfter=\tnet.target", "\tAfter=\tx")},
        {"a duplicate key keeps its own line", Mixed,
         [](TLxItemTree& t) {
             // Under "[a.b]", the rows are x, dup, dup and "no equals here", so Count() is 4.
             // Count() - 2 is index 2, the second dup, and only "dup=2" turns into "dup=3".
             TLxItemProps* s = At(t, "[a.b]", "")->Items();
             s->Items(s->Count() - 2)->SetValue("3"); // the second dup
         },
         QByteArray(Mixed).replace("dup=2\n", "dup=3\n")},
        {"a value for a line without \"=\"", Mixed,
         [](TLxItemTree& t) { At(t, "[a.b]", "no equals here")->SetValue("v"); },
         QByteArray(Mixed).replace("no equals here  \n", "no equals here=v  \n")},
        {"a renamed key", Mixed, [](TLxItemTree& t) { At(t, "", "top")->SetName("first"); },
         QByteArray(Mixed).replace("top=1", "first=1")},
        {"a renamed group without a line renames the lines beneath it", Mixed,
         [](TLxItemTree& t) { At(t, "[a.b]", "x")->SetName("w"); },
         QByteArray(Mixed).replace("x.y=1\nx.z=2", "w.y=1\nw.z=2")},
        {"a renamed section rewrites its header", Mixed,
         [](TLxItemTree& t) { At(t, "[Unit]", "")->SetName("[Service]"); },
         QByteArray(Mixed).replace("[Unit]", "[Service]")},
        {"a new key after its previous sibling's subtree, in the file's line end", Mixed,
         [](TLxItemTree& t) { AddItem(At(t, "[Unit]", "")->Items(), "Wants", "w"); },
         QByteArray(Mixed).replace("net.target\r\n", "net.target\r\nWants=w\n")},
        {"a new key under a key's line", "[S]\r\nk=1\r\nz=2\r\n",
         [](TLxItemTree& t) { AddItem(At(t, "[S]", "k")->Items(), "c", "3"); },
         "[S]\r\nk=1\r\nk.c=3\r\nz=2\r\n"},
        {"a new first child of a group goes before the group's first line, where it shows",
         "[S]\na.b=1\nz=2\n#c\n",
         [](TLxItemTree& t) { At(t, "[S]", "a")->Items()->Insert(0)->SetName("n"); },
         "[S]\na.n=\na.b=1\nz=2\n#c\n"},
        {"a new key of a group whose lines are all gone goes to its section's last key",
         "[S]\na.b=1\nz=2\n#c\n",
         [](TLxItemTree& t) {
             // The group pointer is taken first, because after a.b is deleted, a's subtree no
             // longer owns any line. The new child n then lands after the section's last key z=2
             // and before the trailing "#c".
             TLxItemProp* a = At(t, "[S]", "a");
             // Deleting an item removes it from the tree; its line goes too, as the later deletion
             // cases show.
             delete At(t, "[S]", "a.b");
             a->Items()->Add()->SetName("n");
         },
         "[S]\nz=2\na.n=\n#c\n"},
        {"a new key in an empty section", Mixed,
         [](TLxItemTree& t) { AddItem(At(t, "[Empty]", "")->Items(), "k", "v"); },
         QByteArray(Mixed).replace("[Empty]\n", "[Empty]\nk=v\n")},
        {"a new top-level key stays before the first section", "#c\nk=1\n[S]\nx=1\n",
         [](TLxItemTree& t) { AddItem(t.Items(), "n", "2"); }, "#c\nk=1\nn=2\n[S]\nx=1\n"},
        {"a new key outside sections goes before a new section's line at its place", "a=1\n",
         [](TLxItemTree& t) {
             // The section is appended before the key, yet the expected output writes k=2 before
             // "[T]". A key line after the header would belong to [T], so a top-level key is kept
             // before the first section.
             AddItem(t.Items(), "[T]", "");
             AddItem(t.Items(), "k", "2");
         },
         "a=1\nk=2\n[T]\n"},
        {"a new section at the end, after a line without line end", "[S]\nx=1",
         [](TLxItemTree& t) { AddItem(AddItem(t.Items(), "[T]", "")->Items(), "y", "2"); },
         "[S]\nx=1\n[T]\ny=2"},
        {"a deleted key takes its line and its descendants' lines", "a=1\na.b=2\nc=3\n",
         [](TLxItemTree& t) { delete At(t, "", "a"); }, "c=3\n"},
        {"a deleted section takes its header and its keys", "[S]\n# kept\nx=1\n[T]\ny=2\n",
         [](TLxItemTree& t) { delete At(t, "[S]", ""); }, "# kept\n[T]\ny=2\n"},
        {"an item added and deleted again leaves no line", "k=1\n",
         [](TLxItemTree& t) {
             // An item created and deleted before any save leaves no trace. Deleting k removes its
             // line, and m is written alone, giving "m=3\n".
             delete AddItem(t.Items(), "n", "2");
             delete At(t, "", "k");
             AddItem(t.Items(), "m", "3");
         },
         "m=3\n"},
        {"sorting changes no line's place", "b=2\n[Z]\nq=1\np=2\n[A]\na=1\n",
         [](TLxItemTree& t) { t.Items()->SetSorted(true); }, "b=2\n[Z]\nq=1\np=2\n[A]\na=1\n"},
        {"a parent shared by names that differ in case keeps each line's spelling",
         "a.X=1\nA.y=2\n", [](TLxItemTree& t) { t.Items()->SetSorted(true); }, "a.X=1\nA.y=2\n"},
        {"renaming that parent renames it in every line", "a.X=1\nA.y=2\n",
         [](TLxItemTree& t) { At(t, "", "a")->SetName("b"); }, "b.X=1\nb.y=2\n"},
        {"a NUL cut keeps the bytes from the NUL on", QByteArray("a=1\r\nb=2\0rest\xFF\n", 15),
         [](TLxItemTree& t) { At(t, "", "a")->SetValue("9"); },
         QByteArray("a=9\r\nb=2\0rest\xFF\n", 15)},
        {"Latin-1 stays Latin-1", "[S]\nname=caf\xE9\nk=1\n",
         [](TLxItemTree& t) { At(t, "[S]", "k")->SetValue("\xC3\xA9"); },
         "[S]\nname=caf\xE9\nk=\xE9\n"},
        {"a character beyond Latin-1 makes the file UTF-8", "name=caf\xE9\nk=1\n",
         [](TLxItemTree& t) { At(t, "", "k")->SetValue("\xE2\x82\xAC"); },
         "name=caf\xC3\xA9\nk=\xE2\x82\xAC\n"},
        {"UTF-16 LE value", QByteArray("\xFF\xFEk\0=\0v\0\r\0\n\0", 12),
         [](TLxItemTree& t) { At(t, "", "k")->SetValue("w"); },
         QByteArray("\xFF\xFEk\0=\0w\0\r\0\n\0", 12)},
        {"lone CRs, the last at the very end", "a=1\rb=2\r\r",
         [](TLxItemTree& t) { At(t, "", "b")->SetValue("3"); }, "a=1\rb=3\r\r"},
        {"a BOM stays when a line changes", "\xEF\xBB\xBFk=1\n",
         [](TLxItemTree& t) { At(t, "", "k")->SetValue("2"); }, "\xEF\xBB\xBFk=2\n"},
    };
    // Each edit case runs through Check, which loads, applies the lambda to the tree and compares
    // the saved bytes.
    for (const Case& c : cases)
        Check(c);
}

// This test reads the tree built from Mixed directly, rather than the saved bytes.
TEST(LayoutDocument, SectionsAreTreeNodesAndCommentsAreNoRows) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes(Mixed);
    TLxItemProps* top = tree.Items();
    // The four top-level rows are the key "top" and the sections [Unit], [Empty] and [a.b]. The
    // comment lines "# comment" and "; last" and the blank line produce no rows.
    ASSERT_EQ(top->Count(), 4);
    EXPECT_EQ(top->Items(0)->Name(), "top");
    EXPECT_EQ(top->Items(1)->Name(), "[Unit]");
    EXPECT_EQ(top->Items(2)->Name(), "[Empty]");
    EXPECT_EQ(top->Items(3)->Name(), "[a.b]");
    // Being a section is a question put to the document, not to the item. The test tells a header
    // row from a key this way.
    EXPECT_TRUE(doc.IsSection(top->Items(1)));
    EXPECT_FALSE(doc.IsSection(top->Items(0)));
    TLxItemProps* unit = top->Items(1)->Items();
    // [Unit] has two rows, Description and After. Its comment line and blank line are skipped.
    ASSERT_EQ(unit->Count(), 2);
    EXPECT_EQ(unit->Items(0)->Name(), "Description");
    // The value is read without the blanks around "=" and without the trailing blanks. Those
    // blanks stay in the file and are written back on save, as the edit cases show.
    EXPECT_EQ(unit->Items(0)->Value(), "A unit");
    EXPECT_EQ(unit->Items(1)->Value(), "net.target");
    EXPECT_EQ(top->Items(2)->ItemCount(), 0);
    // x.y and x.z under the group x; both dup lines; the line without "=".
    TLxItemProps* ab = top->Items(3)->Items();
    // The four rows are group x, two separate dup rows (duplicates are not merged), and the line
    // without "=". That last line becomes a key named after its trimmed text.
    ASSERT_EQ(ab->Count(), 4);
    // x.y and x.z share the implied group x, which therefore has two children.
    EXPECT_EQ(ab->Items(0)->Items()->Count(), 2);
    EXPECT_EQ(ab->Items(1)->Name(), "dup");
    EXPECT_EQ(ab->Items(2)->Name(), "dup");
    EXPECT_EQ(ab->Items(3)->Name(), "no equals here");
    // 14 file lines: top, [Unit], "# comment", Description, blank, After, [Empty], [a.b], x.y,
    // x.z, dup, dup, "no equals here", "; last". The CR-ended comment counts as a line of its own.
    EXPECT_EQ(doc.LineCount(), 14);
}

// Edits here detach and reattach items, change properties other than name and value, or bracket
// nothing with BeginUpdate/EndUpdate. The expected bytes change only where a name or value really
// changed.
TEST(LayoutDocument, FaultsOfTheProbe) {
    const Case cases[] = {
        {"an implied group taken out and put back (a deletion undone) adds no line",
         "[S]\na.x=1\na.y=2\nb=3\n",
         [](TLxItemTree& t) {
             // The unique_ptr owns the group while it is out of the tree, so an early test exit
             // still frees it. release() hands ownership back once the item is in the tree again.
             std::unique_ptr<TLxItemProp> a(At(t, "[S]", "a"));
             // The owning collection is saved before detaching, because SetCollection(nullptr)
             // leaves the item without one.
             TLxItemProps* s = a->Collection();
             // Taking the group out and putting it back, then moving it to index 0, restores its
             // place. The expected file is the input unchanged: neither new lines nor lost lines.
             a->SetCollection(nullptr);
             a->SetCollection(s);
             a.release()->SetIndex(0);
         },
         "[S]\na.x=1\na.y=2\nb=3\n"},
        {"an implied group taken out for good takes its keys' lines", "[S]\na.x=1\na.y=2\nb=3\n",
         [](TLxItemTree& t) {
             // Here the group stays detached and the unique_ptr deletes it at the end of the
             // lambda. Both a.x and a.y lines go with it, leaving "[S]\nb=3\n".
             std::unique_ptr<TLxItemProp> a(At(t, "[S]", "a"));
             a->SetCollection(nullptr);
         },
         "[S]\nb=3\n"},
        {"a parent spelled in two cases keeps both spellings when it reports other changes",
         "[S]\nA.x=1\na.y=2\n",
         [](TLxItemTree& t) {
             // The bold style on the section and the hint on the group touch neither name nor
             // value. Both spellings "A" and "a" of the shared parent must survive.
             TLxItemProp* section = At(t, "[S]", "");
             section->Font()->SetStyle(section->Font()->Style().With(TFontStyle::fsBold));
             At(t, "[S]", "A")->SetHint("a hint");
         },
         "[S]\nA.x=1\na.y=2\n"},
        {"that parent renamed in case only takes its new spelling in every line",
         "[S]\nA.x=1\na.y=2\n", [](TLxItemTree& t) { At(t, "[S]", "A")->SetName("a"); },
         "[S]\na.x=1\na.y=2\n"},
        {"values ending in control characters keep them when every line is checked",
         "k=abc\x0C\nj=x\x1B\nq=1\n",
         [](TLxItemTree& t) {
             // The value list and an empty BeginUpdate/EndUpdate pair come before the only real
             // edit, setting q. The control bytes ending k's and j's values must still be in the
             // saved bytes.
             At(t, "", "j")->Values(); // the value list made
             t.Items()->BeginUpdate(); // a collection reported as a whole
             t.Items()->EndUpdate();
             // Only q's line differs in the output: "q=1" becomes "q=2".
             At(t, "", "q")->SetValue("2");
         },
         "k=abc\x0C\nj=x\x1B\nq=2\n"},
        {"a new value ending in a control character keeps it", "k=1\n",
         [](TLxItemTree& t) { At(t, "", "k")->SetValue("2\x0C"); }, "k=2\x0C\n"},
    };
    // Each row goes through Check like the other tables.
    for (const Case& c : cases)
        Check(c);
}

// After loading, the test reads each row's expanded state and row position.
TEST(LayoutDocument, SectionsAreLoadedExpanded) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes(Mixed);
    EXPECT_TRUE(At(tree, "[Unit]", "")->Expanded());
    EXPECT_TRUE(At(tree, "[a.b]", "")->Expanded());
    // Only the sections: a group beneath one stays as it was.
    EXPECT_FALSE(At(tree, "[a.b]", "x")->Expanded());
    // A key under an expanded section gets a row index after its header's, which is not 0.
    EXPECT_GT(At(tree, "[Unit]", "Description")->RowIndex(), 0);
}

// The test follows the grid's add-row path: PlaceBeside chooses where the new item goes, the item
// is created there, and only then named. Each expected file shows where its line lands.
TEST(LayoutDocument, RowsAddedBesideTheCurrentOneGoWhereTheyShow) {
    const QByteArray conf = "# top\n"
                            "Mode=1\n"
                            "Level=2\n"
                            "\n"
                            "[Journal]\n"
                            "Storage=auto\n"
                            "Compress=yes\n"
                            "Seal=yes\n"
                            "\n"
                            "# the next one is empty\n"
                            "[Empty]\n"
                            "\n"
                            "[Last]\n"
                            "a=1\n"
                            "# trailing comment\n";
    // Top and Path find the current row, and Name is the new key's name. Every new key gets the
    // value "v", so each expected line reads "Name=v".
    struct Row {
        const char* What;
        QByteArray In;
        const char* Top;
        const char* Path;
        const char* Name;
        QByteArray Out;
    };
    // The rows cover the first, a middle and the last key of a section, a section row, an empty
    // section, a key before any section, the file's last key, a file without a final line end, CR
    // LF lines and a group.
    const Row rows[] = {
        {"beside the first key", conf, "[Journal]", "Storage", "New",
         QByteArray(conf).replace("Storage=auto\n", "Storage=auto\nNew=v\n")},
        {"beside a middle key", conf, "[Journal]", "Compress", "New",
         QByteArray(conf).replace("Compress=yes\n", "Compress=yes\nNew=v\n")},
        {"beside the last key: before the blank line and comment leading on", conf, "[Journal]",
         "Seal", "New", QByteArray(conf).replace("Seal=yes\n", "Seal=yes\nNew=v\n")},
        {"on a section row: its first key", conf, "[Journal]", "", "New",
         QByteArray(conf).replace("[Journal]\n", "[Journal]\nNew=v\n")},
        {"on an empty section's row", conf, "[Empty]", "", "New",
         QByteArray(conf).replace("[Empty]\n", "[Empty]\nNew=v\n")},
        {"beside a key before the first section", conf, "", "Mode", "New",
         QByteArray(conf).replace("Mode=1\n", "Mode=1\nNew=v\n")},
        {"beside the last key of the last section", conf, "[Last]", "a", "New",
         QByteArray(conf).replace("a=1\n", "a=1\nNew=v\n")},
        {"a file without a final line end", "[S]\nk=1", "[S]", "k", "New", "[S]\nk=1\nNew=v"},
        {"a file with CR LF lines", "[S]\r\nk=1\r\nz=2\r\n", "[S]", "k", "New",
         "[S]\r\nk=1\r\nNew=v\r\nz=2\r\n"},
        {"beside a group: after its keys' lines", "[S]\nx.a=1\nx.b=2\nz=3\n", "[S]", "x", "New",
         "[S]\nx.a=1\nx.b=2\nNew=v\nz=3\n"},
    };
    // Each row loads a fresh tree, so earlier insertions cannot shift later ones.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.What);
        TLxItemTree tree;
        TLxLayoutDocument doc(&tree);
        doc.LoadFromBytes(r.In);
        // As the grid adds a row beside the current one (Insert, or Down on
        // the last row), then the user names it and gives it a value.
        TLxItemProp* beside = At(tree, r.Top, r.Path);
        ASSERT_NE(beside, nullptr);
        // into and index are passed by reference and set by PlaceBeside. into may become the
        // section's collection, and index stays -1 when the item should be appended.
        TLxItemProps* into = tree.Items();
        int index = -1;
        doc.PlaceBeside(beside, into, index);
        // A negative index means append with Add; otherwise Insert puts the item at the chosen
        // position.
        TLxItemProp* item = index < 0 ? into->Add() : into->Insert(index);
        // The rows show it just below the current row's subtree.
        EXPECT_EQ(item->RowIndex(),
                  beside->RowIndex() + 1 + (doc.IsSection(beside) ? 0 : beside->SubRowCount()));
        // The name and value are set only after the item is in the tree, as a user would type
        // them. The saved line's place therefore depends on where PlaceBeside put the item.
        item->SetName(QString::fromUtf8(r.Name));
        item->SetValue("v");
        // For example, beside "Seal", the line goes right after "Seal=yes", before the blank line
        // and the comment that lead into [Empty].
        EXPECT_EQ(doc.SaveToBytes(), r.Out);
    }
}

// PlaceBeside is asked for a place beside a top-level key, and the new row is then named like a
// section.
TEST(LayoutDocument, ANewTopLevelRowNamedLikeASectionIsANewSection) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes("k=1\n[S]\nx=1\n");
    TLxItemProps* into = tree.Items();
    int index = -1;
    // Beside k, the slot is the top-level collection at index 1: after k and before [S].
    doc.PlaceBeside(At(tree, "", "k"), into, index);
    ASSERT_EQ(into, tree.Items());
    EXPECT_EQ(index, 1);
    // AddItem appends at the top level, and the bracketed name alone makes the item a section. Its
    // header and its key y are written after the last existing section.
    TLxItemProp* section = AddItem(tree.Items(), "[New]", "");
    EXPECT_TRUE(doc.IsSection(section));
    AddItem(section->Items(), "y", "2");
    // The new section and its key are appended at the end of the file, after "x=1".
    EXPECT_EQ(doc.SaveToBytes(), "k=1\n[S]\nx=1\n[New]\ny=2\n");
}

// This test checks where a section named "[New]" lands when created beside the first of two
// top-level keys.
TEST(LayoutDocument, ANewSectionComesAfterTheKeysOutsideSections) {
    // Beside the first of two keys before the first section: the section's
    // line goes after both, which would otherwise join it.
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes("a=1\nb=2\n# c\n[S]\nx=1\n");
    TLxItemProps* into = tree.Items();
    int index = -1;
    // Beside a, PlaceBeside gives the top-level slot just after a. Its index is used directly with
    // Insert below.
    doc.PlaceBeside(At(tree, "", "a"), into, index);
    // The header goes after b=2 and before "# c". If "[New]" came between a=1 and b=2, b would
    // become a key of the new section.
    into->Insert(index)->SetName("[New]");
    EXPECT_EQ(doc.SaveToBytes(), "a=1\nb=2\n[New]\n# c\n[S]\nx=1\n");
}

// Modelled on a server's configuration file with comments after values.
const QByteArray Server = "# server settings\n"
                          "listen = 'localhost'\t\t# where to listen\n"
                          "port = 5432\t\t\t# (needs a restart)\n"
                          "max_clients = 100 ; default\n"
                          "color = #fff\n"
                          "path = a#b;c\n"
                          "empty =   # nothing\n";

// The server file mixes values with trailing comments and values that contain comment marks.
TEST(LayoutDocument, ACommentAfterAValueIsNoPartOfIt) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes(Server);
    struct Row {
        const char* Name;
        const char* Value;
        const char* Comment;
    };
    const Row rows[] = {
        {"listen", "'localhost'", "# where to listen"},
        {"port", "5432", "# (needs a restart)"},
        {"max_clients", "100", "; default"},
        {"color", "#fff", ""},
        {"path", "a#b;c", ""},
        // The value starts with the mark: it is the value.
        {"empty", "# nothing", ""},
    };
    // Each row checks the value the tree shows and the comment the document keeps apart from it.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        TLxItemProp* item = At(tree, "", r.Name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Value(), QString::fromUtf8(r.Value));
        // A comment split off the value is kept by the document, not in the tree. "#fff" and
        // "a#b;c" have no blank before the mark, so they stay whole values with no comment.
        EXPECT_EQ(doc.InlineComment(item), QString::fromUtf8(r.Comment));
    }
}

// Edits to keys followed by a comment must keep the comment and the blanks before it.
TEST(LayoutDocument, ANewValueKeepsTheCommentAfterIt) {
    const Case cases[] = {
        {"a new value, the tabs and the comment after it stay", Server,
         [](TLxItemTree& t) { At(t, "", "port")->SetValue("6543"); },
         QByteArray(Server).replace("port = 5432\t\t\t#", "port = 6543\t\t\t#")},
        {"a longer value after a semicolon comment", Server,
         [](TLxItemTree& t) { At(t, "", "max_clients")->SetValue("250"); },
         QByteArray(Server).replace("max_clients = 100 ;", "max_clients = 250 ;")},
        {"a renamed key keeps its comment", Server,
         [](TLxItemTree& t) { At(t, "", "listen")->SetName("listen_addresses"); },
         QByteArray(Server).replace("listen =", "listen_addresses =")},
        {"a value that starts with a comment mark is replaced whole", Server,
         [](TLxItemTree& t) { At(t, "", "color")->SetValue("#000"); },
         QByteArray(Server).replace("#fff", "#000")},
    };
    // Each row goes through Check. Only the value or name text is replaced; the tabs and comment
    // after it are written back as read.
    for (const Case& c : cases)
        Check(c);
}

// Modelled on a system daemon's .conf: the settings are commented-out
// defaults under prose comments.
const QByteArray Daemon = "#  This file is part of a system.\n"
                          "#\n"
                          "# Entries in this file show the compile time defaults.\n"
                          "# Set x = 1 to turn it on (prose, not a setting).\n"
                          "\n"
                          "[Journal]\n"
                          "#Storage=auto\n"
                          "#Compress=yes\n"
                          "#SystemMaxUse=\n"
                          "  ;  RateLimitBurst = 10000\n"
                          "Seal=no\n";

// Lines like "#Storage=auto" become rows marked as commented out. The prose comments at the top of
// Daemon give no rows, even the one containing "x = 1".
TEST(LayoutDocument, CommentedOutSettingsAreRowsOfTheirSection) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes(Daemon);
    // The only top-level item is [Journal]; the header comments give none.
    ASSERT_EQ(tree.Items()->Count(), 1);
    TLxItemProps* journal = tree.Items()->Items(0)->Items();
    struct Row {
        const char* Name;
        const char* Value;
        bool CommentedOut;
    };
    const Row rows[] = {{"Storage", "auto", true},
                        {"Compress", "yes", true},
                        {"SystemMaxUse", "", true},
                        {"RateLimitBurst", "10000", true},
                        {"Seal", "no", false}};
    // Five rows: four commented-out defaults (one of them marked ";" with blanks around the mark)
    // and the active Seal.
    ASSERT_EQ(journal->Count(), int(std::size(rows)));
    for (int i = 0; i < journal->Count(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        EXPECT_EQ(journal->Items(i)->Name(), QString::fromUtf8(rows[i].Name));
        EXPECT_EQ(journal->Items(i)->Value(), QString::fromUtf8(rows[i].Value));
        EXPECT_EQ(doc.IsCommentedOut(journal->Items(i)), rows[i].CommentedOut);
        // Commented-out and active settings alike count as having a value line.
        EXPECT_TRUE(doc.HasValueLine(journal->Items(i)));
    }
    // A section is never reported as commented out.
    EXPECT_FALSE(doc.IsCommentedOut(tree.Items()->Items(0)));
    // Loading and saving the file with no edit gives back Daemon unchanged.
    EXPECT_EQ(doc.SaveToBytes(), Daemon);
}

// Setting a value on a commented-out row removes the comment mark in place. Blanks around the mark
// go with it, and the line's own spacing stays.
TEST(LayoutDocument, GivingACommentedOutSettingAValueTurnsItOnInPlace) {
    const Case cases[] = {
        {"a value uncomments the line", Daemon,
         [](TLxItemTree& t) { At(t, "[Journal]", "Storage")->SetValue("persistent"); },
         QByteArray(Daemon).replace("#Storage=auto", "Storage=persistent")},
        {"blanks around the mark go with it, the rest of the spacing stays", Daemon,
         [](TLxItemTree& t) { At(t, "[Journal]", "RateLimitBurst")->SetValue("500"); },
         QByteArray(Daemon).replace("  ;  RateLimitBurst = 10000", "  RateLimitBurst = 500")},
        {"an empty default given a value", Daemon,
         [](TLxItemTree& t) { At(t, "[Journal]", "SystemMaxUse")->SetValue("1G"); },
         QByteArray(Daemon).replace("#SystemMaxUse=", "SystemMaxUse=1G")},
        {"the value set back: the exact line again", Daemon,
         [](TLxItemTree& t) {
             // After "volatile", setting "auto" again restores the original value, and the saved
             // file is Daemon with "#Storage=auto" still commented out.
             TLxItemProp* storage = At(t, "[Journal]", "Storage");
             storage->SetValue("volatile");
             storage->SetValue("auto");
         },
         Daemon},
        {"deleting a commented-out setting takes its line", Daemon,
         [](TLxItemTree& t) { delete At(t, "[Journal]", "Compress"); },
         QByteArray(Daemon).replace("#Compress=yes\n", "")},
    };
    // Each row goes through Check; only the affected line is rewritten or removed.
    for (const Case& c : cases)
        Check(c);
}

// The comment-out command works on the document rather than the tree. Both directions must
// round-trip to the exact line.
TEST(LayoutDocument, TheCommandCommentsOutAndBackAndLeavesTheExactLine) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes(Daemon);
    TLxItemProp* compress = At(tree, "[Journal]", "Compress");
    TLxItemProp* seal = At(tree, "[Journal]", "Seal");
    // A setting can be commented out and a section cannot.
    EXPECT_TRUE(doc.CanCommentOut(compress));
    EXPECT_FALSE(doc.CanCommentOut(tree.Items()->Items(0)));
    // SetCommentedOut returns whether it applied. Both calls must succeed for the saved bytes
    // below to hold.
    ASSERT_TRUE(doc.SetCommentedOut(compress, false));
    ASSERT_TRUE(doc.SetCommentedOut(seal, true));
    EXPECT_FALSE(doc.IsCommentedOut(compress));
    EXPECT_TRUE(doc.IsCommentedOut(seal));
    EXPECT_EQ(
        doc.SaveToBytes(),
        QByteArray(Daemon).replace("#Compress=yes", "Compress=yes").replace("Seal=no", "#Seal=no"));
    // And back: the lines as they were.
    doc.SetCommentedOut(compress, true);
    // With both toggled back, the output is Daemon byte for byte: the removed "#" comes back where
    // it was.
    doc.SetCommentedOut(seal, false);
    EXPECT_EQ(doc.SaveToBytes(), Daemon);
    // A commented-out setting given a value and then commented out again
    // keeps its new value in the comment.
    compress->SetValue("no");
    // A value given while uncommented is kept when the line is commented out again: "#Compress=no"
    // takes the old line's form with the new value.
    doc.SetCommentedOut(compress, true);
    EXPECT_EQ(doc.SaveToBytes(), QByteArray(Daemon).replace("#Compress=yes", "#Compress=no"));
}

// A commented default and an active line with the same name give two separate rows, in file order.
// Only the second is active and holds 2222.
TEST(LayoutDocument, ASettingBothCommentedAndActiveShowsTwice) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes("[Net]\n#Port=22\nPort=2222\n");
    TLxItemProps* net = tree.Items()->Items(0)->Items();
    ASSERT_EQ(net->Count(), 2);
    EXPECT_TRUE(doc.IsCommentedOut(net->Items(0)));
    EXPECT_FALSE(doc.IsCommentedOut(net->Items(1)));
    EXPECT_EQ(net->Items(1)->Value(), QString("2222"));
}

// Modelled on an ssh client's configuration: "Name value" lines.
const QByteArray Ssh = "# Site-wide defaults for some options.\n"
                       "#   ForwardAgent no\n"
                       "#   Port 22\n"
                       "Host *.example.com\n"
                       "    ForwardX11 yes\n"
                       "    IdentityFile ~/.ssh/id_work\n"
                       "Host *\n"
                       "\tSendEnv LANG LC_*\n"
                       "\tHashKnownHosts yes\n";

// Modelled on a package configuration database: "Name: value" records.
const QByteArray Records = "Name: shared/accepted-license\n"
                           "Template: shared/accepted-license\n"
                           "Value: false\n"
                           "Owners: some-package\n"
                           "\n"
                           "Name: tz/Areas\n"
                           "Value: Europe\n";

// The document picks one separator for the whole file from its setting lines: "=", a blank, or ":
// ".
TEST(LayoutDocument, TheDocumentLearnsTheFilesSeparator) {
    using S = TLxLayoutDocument::TSeparator;
    // Each case gives an input and the separator expected after loading.
    const struct {
        const char* What;
        QByteArray In;
        S Separator;
    } cases[] = {
        {"Name=Value", "[S]\na=1\nb = 2\n", S::Equals},
        {"Name value", Ssh, S::Blank},
        {"Name: value", Records, S::Colon},
        {"mostly Name=Value, a few lines without", "a=1\nb=2\nsome words\n", S::Equals},
        {"no setting lines", "# only a comment\n\n", S::Equals},
    };
    // The detected separator must not change the saved bytes. A file mostly using "=" stays Equals
    // despite a few other lines, and a file with no settings falls back to Equals.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TLxItemTree tree;
        TLxLayoutDocument doc(&tree);
        doc.LoadFromBytes(c.In);
        EXPECT_EQ(doc.Separator(), c.Separator);
        EXPECT_EQ(doc.SaveToBytes(), c.In);
    }
}

// In a blank-separated file each line splits at its first run of blanks into name and value. Dots
// in values such as "*.example.com" build no tree.
TEST(LayoutDocument, NameValueLinesAreNamesAndValues) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes(Ssh);
    struct Row {
        const char* Name;
        const char* Value;
        bool CommentedOut;
    };
    // Not a tree of the values' dots; the prose comment is no row.
    const Row rows[] = {{"ForwardAgent", "no", true},
                        {"Port", "22", true},
                        {"Host", "*.example.com", false},
                        {"ForwardX11", "yes", false},
                        {"IdentityFile", "~/.ssh/id_work", false},
                        {"Host", "*", false},
                        {"SendEnv", "LANG LC_*", false},
                        {"HashKnownHosts", "yes", false}};
    // Eight rows: the two commented defaults "ForwardAgent" and "Port", and six active lines. The
    // prose line at the top gives none, and the two Host lines stay separate rows.
    ASSERT_EQ(tree.Items()->Count(), int(std::size(rows)));
    for (int i = 0; i < tree.Items()->Count(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        TLxItemProp* item = tree.Items()->Items(i);
        EXPECT_EQ(item->Name(), QString::fromUtf8(rows[i].Name));
        EXPECT_EQ(item->Value(), QString::fromUtf8(rows[i].Value));
        // No row has children, so keys indented under Host are siblings, not sub-items.
        EXPECT_EQ(item->ItemCount(), 0);
        EXPECT_EQ(doc.IsCommentedOut(item), rows[i].CommentedOut);
    }
}

// An edited line keeps its own blanks or tab before the value. A new line uses the separator
// learned from the file.
TEST(LayoutDocument, EditsKeepEachLinesOwnSeparator) {
    const Case cases[] = {
        {"a value after blanks", Ssh,
         [](TLxItemTree& t) { At(t, "", "ForwardX11")->SetValue("no"); },
         QByteArray(Ssh).replace("ForwardX11 yes", "ForwardX11 no")},
        {"a value after a tab", Ssh,
         [](TLxItemTree& t) { At(t, "", "HashKnownHosts")->SetValue("no"); },
         QByteArray(Ssh).replace("\tHashKnownHosts yes", "\tHashKnownHosts no")},
        {"a commented-out setting given a value", Ssh,
         [](TLxItemTree& t) { At(t, "", "Port")->SetValue("2222"); },
         QByteArray(Ssh).replace("#   Port 22", "Port 2222")},
        {"a new key takes the file's separator", Ssh,
         [](TLxItemTree& t) { AddItem(t.Items(), "Compression", "yes"); },
         Ssh + "Compression yes\n"},
        {"a value after \": \"", Records,
         [](TLxItemTree& t) { t.Items()->Items(5)->SetValue("America"); },
         QByteArray(Records).replace("Value: Europe", "Value: America")},
        {"a new record line after \": \"", Records,
         [](TLxItemTree& t) {
             // In Records, rows 0 to 3 are the first record's Name, Template, Value and Owners;
             // the blank line gives no row. Index 4 therefore follows Owners, and row 5 is the
             // second record's Value, the one the earlier case edits.
             t.Items()->Insert(4)->SetName("Flags");
             // The name is set on Insert's result, and the value through Items(4), which is the
             // same item. The line is written as "Flags: seen".
             t.Items()->Items(4)->SetValue("seen");
         },
         QByteArray(Records).replace("Owners: some-package\n",
                                     "Owners: some-package\nFlags: seen\n")},
    };
    // Each row goes through Check, the same load, edit and compare as elsewhere.
    for (const Case& c : cases)
        Check(c);
}

// The fixture adds write, path and read helpers for files in a temporary folder.
class LayoutDocumentFile : public ::testing::Test, protected TTempFiles {};

TEST_F(LayoutDocumentFile, SavesThroughTheSafeSaveAndReportsTheCut) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    // The explicit length keeps all 12 bytes, including the NUL and "tail" after it.
    const QByteArray in("k=1\nj=2\0tail", 12);
    // write stores the bytes and returns the path that LoadFromFile reads.
    doc.LoadFromFile(write("in.ini", in));
    // "k=1\nj=2" is 7 bytes, so the NUL sits at offset 7. The document reads up to there and keeps
    // the rest to write back unchanged.
    EXPECT_EQ(doc.CutAt(), 7);
    At(tree, "", "j")->SetValue("3");
    // Only j's line changes; the NUL and "tail" are written back after it.
    doc.SaveToFile(path("out.ini"));
    EXPECT_EQ(read(path("out.ini")), QByteArray("k=1\nj=3\0tail", 12));
    // A file that cannot be read changes nothing.
    EXPECT_THROW(doc.LoadFromFile(path("missing.ini")), Exception);
    // The failed load threw before touching the tree or the document. Both items are still there,
    // and the save gives the edited bytes from before the failed call.
    EXPECT_EQ(tree.Items()->Count(), 2);
    EXPECT_EQ(doc.SaveToBytes(), QByteArray("k=1\nj=3\0tail", 12));
}

// A deleted section's lines must not attach to a new key that gets the same heap address.
TEST(LayoutDocument, AnItemAtADeletedSectionsAddressIsWhatItsNameSays) {
    // The heap often gives a deleted item's memory to the next new one;
    // the deleted section's lines must not make the new key a section.
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes("a=1\n[S]\nx=1\n[T]\ny=2\n");
    TLxItemProp* section = At(tree, "[S]", "");
    // The old address is kept as a const void* for comparison only; it is never dereferenced.
    const void* was = section;
    delete section;
    std::vector<TLxItemProp*> others;
    TLxItemProp* key = nullptr;
    // Up to 16 keys are added until one lands at the freed address. Every other key is kept in
    // others so that it stays allocated while the search goes on.
    for (int i = 0; i < 16 && !key; ++i) {
        TLxItemProp* item = AddItem(tree.Items(), "k", "v");
        (static_cast<const void*>(item) == was ? key : others.emplace_back()) = item;
    }
    // The extra keys are deleted, and their lines go with them, so the output holds only the
    // matching key.
    for (TLxItemProp* other : others)
        delete other;
    // If no new item reused the address, the case cannot be set up and is skipped rather than
    // failed.
    if (!key) GTEST_SKIP() << "the heap gave no deleted item's memory back";
    EXPECT_FALSE(doc.IsSection(key));
    // The reused key is an ordinary top-level key. It is written before [T], and [S]'s header and
    // x=1 stay gone.
    EXPECT_EQ(doc.SaveToBytes(), "a=1\nk=v\n[T]\ny=2\n");
}

// Moving a key to another section and back must give back the file exactly.
TEST(LayoutDocument, AnItemMovedAwayAndBackKeepsItsLine) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes("[S]\na=1\n[T]\nb=2\n");
    TLxItemProp* a = At(tree, "[S]", "a");
    TLxItemProps* t = At(tree, "[T]", "")->Items();
    // While a sits under [T], the saved bytes are still the input. The move alone rewrites no
    // line.
    a->SetCollection(t);
    EXPECT_EQ(doc.SaveToBytes(), "[S]\na=1\n[T]\nb=2\n");
    // Back under [S], the output is again the input unchanged.
    a->SetCollection(At(tree, "[S]", "")->Items());
    EXPECT_EQ(doc.SaveToBytes(), "[S]\na=1\n[T]\nb=2\n");
}

// Detaching an item removes its own line and every line of its sub-items. Reattaching brings them
// all back.
TEST(LayoutDocument, AnItemTakenOutOfTheTreeTakesItsSubItemsLinesAlong) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    const QByteArray file = "[S]\na = 1\n# c\nb=2\n[T]\nx=3\n";
    doc.LoadFromBytes(file);
    std::unique_ptr<TLxItemProp> s(At(tree, "[S]", ""));
    // [S]'s header and both keys vanish, but "# c" stays because comment lines belong to no item.
    s->SetCollection(nullptr);
    EXPECT_EQ(doc.SaveToBytes(), "# c\n[T]\nx=3\n");
    s->SetCollection(tree.Items());
    // Put back first, the section restores the exact original bytes, including the blanks in "a =
    // 1".
    s.release()->SetIndex(0);
    EXPECT_EQ(doc.SaveToBytes(), file);
}

// U+2028, which stands for a line break in a value held on one line.
#define BREAK "\xE2\x80\xA8"

// Modelled on a Python package's setup file: values that go on over
// indented lines, one of them starting on the next line.
const QByteArray PackageSetup = "[metadata]\n"
                                "name = demo\n"
                                "description = A tool\n"
                                "    that spans lines\n"
                                "classifiers =\n"
                                "    Programming Language :: Python\n"
                                "    License :: OSI Approved\n"
                                "\n"
                                "[options]\n"
                                "install_requires =\n"
                                "\trequests>=2.0\n"
                                "\tclick\n"
                                "python_requires = >=3.8\n";

// Modelled on a service unit: a command that goes on after backslashes.
const QByteArray Unit = "[Unit]\n"
                        "Description=Demo service\n"
                        "\n"
                        "[Service]\n"
                        "ExecStart=/usr/bin/demo \\\n"
                        "          --config /etc/demo.conf \\\n"
                        "          --verbose\n"
                        "Environment=LANG=C\n"
                        "ExecReload=/bin/kill -HUP $MAINPID\n";

// Modelled on a Java properties file, and on a Windows file whose value
// ends in a folder's backslash before the next key.
const QByteArray Properties = "# application\n"
                              "app.title = Demo\n"
                              "app.list = one, \\\n"
                              "    two, \\\n"
                              "    three\n"
                              "app.home = C:\\\\Demo\\\\\n"
                              "app.next = 1\n";
// Each value ends in a folder's backslash followed by CR LF, before the next key or a blank line.
// Continuation detection gives None here, so no value takes in the following line.
const QByteArray Folders = "[Paths]\r\n"
                           "Temp=C:\\Temp\\\r\n"
                           "Data=D:\\\r\n"
                           "\r\n"
                           "[Other]\r\n"
                           "x=1\r\n";

// Keys indented under their sections (as a version-control tool's config
// writes them) and under a "Host" line: keys, no value goes on.
const QByteArray Indented = "[user]\n"
                            "\tname = A Person\n"
                            "\temail = a@example.com\n"
                            "[core]\n"
                            "\teditor = vi\n"
                            "\t\tpager = less -R\n";

// Each input is loaded, then checked for its detected continuation form, its values, its number of
// keys and an exact round trip.
TEST(LayoutDocument, ValuesGoOnOverContinuationLines) {
    using C = TLxLayoutDocument::TContinuation;
    struct Row {
        const char* Top;
        const char* Path;
        const char* Value;
    };
    // Form is the expected continuation style. Rows are keys whose values are checked after
    // loading, and Keys is the expected number of leaf items that have a value line.
    const struct {
        const char* What;
        QByteArray In;
        C Form;
        std::vector<Row> Rows;
        // For example, PackageSetup has 5 keys: name, description, classifiers, install_requires
        // and python_requires. The indented lines under them add none.
        int Keys;
    } cases[] = {
        {"indented lines",
         PackageSetup,
         C::Indented,
         {{"[metadata]", "name", "demo"},
          {"[metadata]", "description", "A tool" BREAK "that spans lines"},
          {"[metadata]", "classifiers",
           BREAK "Programming Language :: Python" BREAK "License :: OSI Approved"},
          {"[options]", "install_requires", BREAK "requests>=2.0" BREAK "click"},
          {"[options]", "python_requires", ">=3.8"}},
         5},
        {"backslashes",
         Unit,
         C::Backslash,
         {{"[Service]", "ExecStart",
           "/usr/bin/demo" BREAK "--config /etc/demo.conf" BREAK "--verbose"},
          {"[Service]", "Environment", "LANG=C"}},
         4},
        {"backslashes, an even number of them ends a value",
         Properties,
         C::Backslash,
         {{"", "app.list", "one," BREAK "two," BREAK "three"},
          {"", "app.home", "C:\\\\Demo\\\\"},
          {"", "app.next", "1"}},
         4},
        {"a folder's backslash before the next key, and before a blank line",
         Folders,
         C::None,
         {{"[Paths]", "Temp", "C:\\Temp\\"}, {"[Paths]", "Data", "D:\\"}, {"[Other]", "x", "1"}},
         3},
        {"indented keys stay keys",
         Indented,
         C::None,
         {{"[user]", "name", "A Person"},
          {"[user]", "email", "a@example.com"},
          {"[core]", "editor", "vi"},
          {"[core]", "pager", "less -R"}},
         4},
        {"a blank line or a comment ends a value",
         "[s]\nk = a\n    b\n\n    c\nj = x \\\n# note\n  y\n",
         C::Indented,
         {{"[s]", "k", "a" BREAK "b"}, {"[s]", "c", ""}, {"[s]", "j", "x \\"}, {"[s]", "y", ""}},
         4},
    };
    // Each case loads a fresh tree. The counts and values of one case cannot affect another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TLxItemTree tree;
        TLxLayoutDocument doc(&tree);
        doc.LoadFromBytes(c.In);
        // For example, an even number of backslashes at a line's end, as in app.home's "\\\\",
        // does not continue the value; the odd one after app.list's parts does.
        EXPECT_EQ(doc.Continuation(), c.Form);
        for (const Row& r : c.Rows) {
            SCOPED_TRACE(r.Path);
            TLxItemProp* item = At(tree, r.Top, r.Path);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Value(), QString::fromUtf8(r.Value));
            // A value over lines is one leaf. Its parts are joined with BREAK, not split into
            // child items.
            EXPECT_EQ(item->ItemCount(), 0);
        }
        // The walk visits every item, and the count includes only those with a value line and no
        // children, so sections are excluded.
        int keys = 0;
        LxWalkPreOrder(tree.Items(), [&](TLxItemProp* Item) {
            // In the last case, the blank line ends k. The indented "c" after it and the "y" after
            // "# note" become keys of their own, so the count is 4: k, c, j and y.
            keys += doc.HasValueLine(Item) && Item->ItemCount() == 0;
            return true;
        });
        // A key counts once however many lines its value takes.
        EXPECT_EQ(keys, c.Keys);
        // Loading alone must leave every continuation line and indent as it was.
        EXPECT_EQ(doc.SaveToBytes(), c.In);
    }
}

// Setting a multi-line value rewrites only the parts that differ. New parts use the indent or
// backslash form found in the file.
TEST(LayoutDocument, ANewValueRewritesTheKeysLines) {
    const Case cases[] = {
        {"one line: the continuation lines go", PackageSetup,
         [](TLxItemTree& t) { At(t, "[metadata]", "description")->SetValue("A tool"); },
         QByteArray(PackageSetup).replace("A tool\n    that spans lines\n", "A tool\n")},
        {"a part changed: only its line", PackageSetup,
         [](TLxItemTree& t) {
             // The leading "\n" keeps the first part empty, matching "install_requires =" with its
             // value starting on the next line. Only the "requests" line is rewritten.
             At(t, "[options]", "install_requires")->SetValue("\nrequests>=2.31\nclick");
         },
         QByteArray(PackageSetup).replace("requests>=2.0", "requests>=2.31")},
        {"a part more: in the first continuation line's indent", PackageSetup,
         [](TLxItemTree& t) {
             // The added part "rich" takes the tab indent of the key's first continuation line.
             At(t, "[options]", "install_requires")->SetValue("\nrequests>=2.0\nclick\nrich");
         },
         QByteArray(PackageSetup).replace("\tclick\n", "\tclick\n\trich\n")},
        {"a one-line value gains a line: the file's indent", PackageSetup,
         [](TLxItemTree& t) { At(t, "[metadata]", "name")->SetValue("demo\nsecond"); },
         QByteArray(PackageSetup).replace("name = demo\n", "name = demo\n    second\n")},
        {"empty lines are left out where indentation carries the value", PackageSetup,
         [](TLxItemTree& t) { At(t, "[metadata]", "description")->SetValue("a\n\n  b  \n"); },
         QByteArray(PackageSetup).replace("A tool\n    that spans lines", "a\n    b")},
        {"a part that reads as a setting: one line", PackageSetup,
         [](TLxItemTree& t) { At(t, "[metadata]", "description")->SetValue("a\nkey = v"); },
         QByteArray(PackageSetup).replace("A tool\n    that spans lines", "a key = v")},
        {"a part that reads as a section: one line", PackageSetup,
         [](TLxItemTree& t) { At(t, "[metadata]", "name")->SetValue("x\n[z]"); },
         QByteArray(PackageSetup).replace("name = demo", "name = x [z]")},
        {"a new key over lines", PackageSetup,
         [](TLxItemTree& t) { AddItem(At(t, "[options]", "")->Items(), "extras", "a\nb"); },
         PackageSetup + "extras=a\n    b\n"},
        {"backslashes: the last part changed", Unit,
         [](TLxItemTree& t) {
             // BREAK is UTF-8 bytes, so the value is built with fromUtf8. "\n" in a value is taken
             // as a line break just like BREAK, as the other rows show.
             At(t, "[Service]", "ExecStart")
                 ->SetValue(QString::fromUtf8("/usr/bin/demo" BREAK "--config /etc/demo.conf" BREAK
                                              "--quiet"));
         },
         QByteArray(Unit).replace("--verbose", "--quiet")},
        {"backslashes: a part more gets the key's own backslash", Unit,
         [](TLxItemTree& t) {
             // The added "--debug" gets the key's own " \\" before it and the same ten-blank
             // indent.
             At(t, "[Service]", "ExecStart")
                 ->SetValue("/usr/bin/demo\n--config /etc/demo.conf\n--verbose\n--debug");
         },
         QByteArray(Unit).replace("--verbose\n", "--verbose \\\n          --debug\n")},
        {"backslashes: a part less takes its backslash along", Unit,
         [](TLxItemTree& t) {
             // Dropping the last part removes its line and the backslash that led into it.
             At(t, "[Service]", "ExecStart")->SetValue("/usr/bin/demo\n--config /etc/demo.conf");
         },
         QByteArray(Unit).replace(" \\\n          --verbose\n", "\n")},
        {"backslashes: one line", Unit,
         [](TLxItemTree& t) { At(t, "[Service]", "ExecStart")->SetValue("/bin/true"); },
         QByteArray(Unit).replace(
             "/usr/bin/demo \\\n          --config /etc/demo.conf \\\n          --verbose",
             "/bin/true")},
        {"backslashes: a key gains a line", Unit,
         [](TLxItemTree& t) { At(t, "[Service]", "ExecReload")->SetValue("/bin/kill\n-HUP"); },
         QByteArray(Unit).replace("-HUP $MAINPID", "\\\n          -HUP")},
        {"backslashes: a part ending in a backslash keeps it", Unit,
         [](TLxItemTree& t) { At(t, "[Service]", "ExecStart")->SetValue("a\\\nb"); },
         QByteArray(Unit).replace(
             "/usr/bin/demo \\\n          --config /etc/demo.conf \\\n          --verbose",
             "a\\ \\\n          b")},
        {"backslashes: a last part ending in one would take the next line in: one line", Unit,
         [](TLxItemTree& t) { At(t, "[Service]", "ExecStart")->SetValue("a\nb\\"); },
         QByteArray(Unit).replace(
             "/usr/bin/demo \\\n          --config /etc/demo.conf \\\n          --verbose",
             "a b\\")},
        {"a file without continuations: one line, no line of its own", "[s]\nk=1\nj=2\n",
         [](TLxItemTree& t) { At(t, "[s]", "k")->SetValue("1\nj=3"); }, "[s]\nk=1 j=3\nj=2\n"},
        {"CR LF lines and no final line end keep their ends", "[s]\r\nk = a\r\n  b",
         [](TLxItemTree& t) { At(t, "[s]", "k")->SetValue("a\nc\nd"); },
         "[s]\r\nk = a\r\n  c\r\n  d"},
    };
    // Each row goes through Check. A value that cannot sit on separate lines, such as one whose
    // part reads as a setting or section, is joined onto one line with blanks.
    for (const Case& c : cases)
        Check(c);
}

// Deleting a key also removes its continuation lines. A new sibling goes after all of a key's
// lines, and detach and restore must bring them back exactly.
TEST(LayoutDocument, DeletingAKeyTakesItsContinuationLines) {
    const Case cases[] = {
        {"indented lines", PackageSetup,
         [](TLxItemTree& t) { delete At(t, "[options]", "install_requires"); },
         QByteArray(PackageSetup).replace("install_requires =\n\trequests>=2.0\n\tclick\n", "")},
        {"backslashes", Unit, [](TLxItemTree& t) { delete At(t, "[Service]", "ExecStart"); },
         QByteArray(Unit).replace(
             "ExecStart=/usr/bin/demo \\\n          --config /etc/demo.conf \\\n          "
             "--verbose\n",
             "")},
        {"a new key beside a continued one goes after its lines", Unit,
         [](TLxItemTree& t) {
             // The new key is inserted right after ExecStart, and its line is written after the
             // "--verbose" line that ends ExecStart's value.
             TLxItemProp* exec = At(t, "[Service]", "ExecStart");
             TLxItemProp* added = exec->Collection()->Insert(exec->Index() + 1);
             added->SetName("Type");
             added->SetValue("simple");
         },
         QByteArray(Unit).replace("--verbose\n", "--verbose\nType=simple\n")},
        {"taken out and put back (a deletion undone): the exact lines", Unit,
         [](TLxItemTree& t) {
             // The unique_ptr owns the key while it is detached. The index is recorded so that
             // SetIndex can put it back where it was.
             std::unique_ptr<TLxItemProp> exec(At(t, "[Service]", "ExecStart"));
             TLxItemProps* s = exec->Collection();
             const int index = exec->Index();
             exec->SetCollection(nullptr);
             exec->SetCollection(s);
             // The output is Unit unchanged: the backslash lines and their indents come back as
             // read.
             exec.release()->SetIndex(index);
         },
         Unit},
        {"a value set and set back: the exact lines", Unit,
         [](TLxItemTree& t) {
             TLxItemProp* exec = At(t, "[Service]", "ExecStart");
             // The key's held value is kept and set again after a different one. The saved bytes
             // are then the original continuation lines.
             const QString was = exec->HeldValue();
             exec->SetValue("x");
             exec->SetValue(was);
         },
         Unit},
    };
    // Each row goes through Check.
    for (const Case& c : cases)
        Check(c);
}

// A key whose value spans lines cannot be commented out, and a key becomes such a key once its
// value gains a second line.
TEST(LayoutDocument, AKeyOverLinesIsNotCommentedOut) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.LoadFromBytes(Unit);
    TLxItemProp* exec = At(tree, "[Service]", "ExecStart");
    TLxItemProp* env = At(tree, "[Service]", "Environment");
    // ExecStart's value spans three lines, so CanCommentOut and SetCommentedOut both refuse it.
    EXPECT_FALSE(doc.CanCommentOut(exec));
    EXPECT_FALSE(doc.SetCommentedOut(exec, true));
    EXPECT_TRUE(doc.CanCommentOut(env));
    // Once Environment's value has two parts, it spans lines and can no longer be commented out.
    env->SetValue("a\nb");
    EXPECT_FALSE(doc.CanCommentOut(env));
    // The second part goes after " \\" on its own line, with the file's ten-blank indent.
    EXPECT_EQ(doc.SaveToBytes(),
              QByteArray(Unit).replace("Environment=LANG=C", "Environment=a \\\n          b"));
}

// CanHoldLineBreaks says whether an item's value may span lines. CanHoldValue says whether a given
// value can be written so it reads back the same.
TEST(LayoutDocument, WhatAValueOverLinesCanHold) {
    // Each row gives a file, an item, a proposed value and the two expected answers.
    struct Row {
        QByteArray In;
        const char* Top;
        const char* Path;
        const char* Value;
        bool LineBreaks;
        bool Holds;
    };
    // Parts that read as a setting, a comment or a section fail. So does a last part ending in a
    // backslash under backslash continuations. A section or a file without continuations cannot
    // hold breaks, yet "a\n\n" still holds there.
    const Row rows[] = {
        {PackageSetup, "[metadata]", "name", "a\nb", true, true},
        {PackageSetup, "[metadata]", "name", "a\nb = c", true, false},
        {PackageSetup, "[metadata]", "name", "a\n;b", true, false},
        {PackageSetup, "[metadata]", "name", "one line", true, true},
        {PackageSetup, "[metadata]", "", "a\nb", false, false},
        {Unit, "[Service]", "ExecStart", "a\n--b=c", true, true},
        {Unit, "[Service]", "ExecStart", "a\n[b]", true, false},
        {Unit, "[Service]", "ExecStart", "a\nb\\", true, false},
        {"[s]\nk=1\n", "[s]", "k", "a\nb", false, false},
        {"[s]\nk=1\n", "[s]", "k", "a\n\n", false, true},
    };
    // Each row loads its own file, so the continuation form is learned from that file alone.
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.Path) + " = " + r.Value);
        TLxItemTree tree;
        TLxLayoutDocument doc(&tree);
        doc.LoadFromBytes(r.In);
        TLxItemProp* item = At(tree, r.Top, r.Path);
        ASSERT_NE(item, nullptr);
        // Breaks depend on the file's continuation form and on the item being a key.
        EXPECT_EQ(doc.CanHoldLineBreaks(item), r.LineBreaks);
        // The check is made against the proposed value only; the item's value is left unchanged.
        EXPECT_EQ(doc.CanHoldValue(item, QString::fromUtf8(r.Value)), r.Holds);
    }
}

} // namespace
