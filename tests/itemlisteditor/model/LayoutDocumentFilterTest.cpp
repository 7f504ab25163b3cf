// A load that gives items only to the keys of some sections writes the
// same bytes as a full load for the same edits in those sections.

#include "ModelTestSupport.h"

#include "itemlisteditor/model/LxLayoutDocument.h"

#include <QStringEncoder>

#include <functional>

namespace {

// Covers a key before the first section, a repeated [Journal], an indented header, CR LF lines, a
// line without "=" and no final line end.
const QByteArray Systemd = "# head comment\n"
                           "top=1\n"
                           "[Journal]\n"
                           "#Storage=auto\n"
                           "Compress=yes   # keep small\n"
                           "\n"
                           "; trailing comment\n"
                           "[Upload]\n"
                           "URL=http://x\n"
                           "#ServerKeyFile=/etc/key.pem\n"
                           "\n"
                           "[Journal]\n"
                           "Seal=no\n"
                           "  [Indented]\n"
                           "a.b=1\r\n"
                           "a.c=2\r\n"
                           "no equals here\n"
                           "[Last]\n"
                           "x=1";

// Uses blank-separated "Name value" lines, with a key before the first section and a commented-out
// setting.
const QByteArray Blanks = "Host *\n"
                          "[Match]\n"
                          "    ForwardAgent no\n"
                          "#   Port 22\n"
                          "[Other]\n"
                          "    Cipher aes\n";

// The file as UTF-16 with its mark: the load reads units, not bytes.
QByteArray Utf16(const QByteArray& Utf8) {
    // The byte-order mark is written, so the load must tell UTF-16 from UTF-8 on its own.
    QStringEncoder encode(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return encode(QString::fromUtf8(Utf8));
}

TLxItemProp* Section(TLxItemTree& Tree, const QString& Name) {
    // A negative index means no top item has that name; callers then get nullptr and skip their
    // edit.
    const int i = Tree.Items()->IndexOfName(Name);
    return i < 0 ? nullptr : Tree.Items()->Items(i);
}

struct Edit {
    const char* What;
    std::function<void(TLxItemTree&, const QString& Section)> Do;
};

// A null Do leaves the tree as loaded, so that case only compares a filtered save with a full one.
const Edit Edits[] = {
    {"none", nullptr},
    {"first key's value",
     [](TLxItemTree& T, const QString& S) {
         // The count check skips sections that have no keys, such as [Last] in Blanks' absence or
         // [Missing].
         if (TLxItemProp* s = Section(T, S); s && s->ItemCount() > 0)
             s->Items()->Items(0)->SetValue(QStringLiteral("changed"));
     }},
    {"a key added",
     [](TLxItemTree& T, const QString& S) {
         if (TLxItemProp* s = Section(T, S)) {
             TLxItemProp* k = s->Items()->Add();
             k->SetName(QStringLiteral("Added"));
             k->SetValue(QStringLiteral("v"));
         }
     }},
    {"section deleted",
     [](TLxItemTree& T, const QString& S) {
         // Where a name appears twice, only the section Section finds is deleted; the other stays.
         if (TLxItemProp* s = Section(T, S)) delete s;
     }},
    {"a section added at the end",
     [](TLxItemTree& T, const QString&) {
         // Ignores the section name, so every filter must still put the new section after all the
         // sections it left out.
         TLxItemProp* s = T.Items()->Add();
         s->SetName(QStringLiteral("[New]"));
         TLxItemProp* k = s->Items()->Add();
         k->SetName(QStringLiteral("k"));
         k->SetValue(QStringLiteral("1"));
     }},
    {"section renamed",
     [](TLxItemTree& T, const QString& S) {
         if (TLxItemProp* s = Section(T, S)) s->SetName(QStringLiteral("[Renamed]"));
     }},
};

QByteArray Saved(const QByteArray& In, const QString& Only, bool Filtered, const Edit& E) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    // Only the section whose name equals Only gets its keys; "[Missing]" matches none, so every
    // section is left out.
    if (Filtered) doc.SetSectionFilter([&](const QString& Name) { return Name == Only; });
    doc.LoadFromBytes(In);
    // The same edit runs on both loads, so any difference in the saved bytes comes from the filter
    // alone.
    if (E.Do) E.Do(tree, Only);
    return doc.SaveToBytes();
}

TEST(LayoutDocumentFilter, EditsInLoadedSectionsWriteWhatAFullLoadWrites) {
    for (const QByteArray& file : {Systemd, Utf16(Systemd), Blanks}) {
        for (const char* only :
             {"[Journal]", "[Upload]", "[Indented]", "[Last]", "[Match]", "[Other]", "[Missing]"}) {
            for (const Edit& e : Edits) {
                // The first 12 bytes in hex tell the fixtures apart in a failure; the UTF-16 one
                // starts with its mark.
                SCOPED_TRACE(testing::Message()
                             << file.left(12).toHex().constData() << " " << only << " " << e.What);
                const QString name = QString::fromUtf8(only);
                EXPECT_EQ(Saved(file, name, true, e), Saved(file, name, false, e));
            }
        }
    }
}

TEST(LayoutDocumentFilter, SectionsLeftOutHaveNoKeysAndTheKeysBeforeTheFirstStay) {
    TLxItemTree tree;
    TLxLayoutDocument doc(&tree);
    doc.SetSectionFilter([](const QString& Name) { return Name == u"[Upload]"; });
    doc.LoadFromBytes(Systemd);
    QStringList seen;
    for (int i = 0; i < tree.Items()->Count(); ++i) {
        const TLxItemProp* item = tree.Items()->Items(i);
        seen << item->Name() + QStringLiteral(":") + QString::number(item->ItemCount());
    }
    EXPECT_EQ(seen.join(u' ').toStdString(),
              "top:0 [Journal]:0 [Upload]:2 [Journal]:0 [Indented]:0 [Last]:0");
    EXPECT_EQ(doc.LineNumberOf(Section(tree, QStringLiteral("[Last]"))), 18);
    // A left-out section's keys are never read, so it has no value line.
    EXPECT_FALSE(doc.HasValueLine(Section(tree, QStringLiteral("[Journal]"))));
    // With no edits, the filtered load still writes the input byte for byte.
    EXPECT_EQ(doc.SaveToBytes(), Systemd);
}

} // namespace
