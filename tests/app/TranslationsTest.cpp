// The program in other languages: every catalogue in the tree holds every
// text of the sources, finished, with the placeholders and mnemonics of its
// source; the catalogue is chosen from the user's languages; and the window
// and Qt's own buttons speak German under a German catalogue.
#include "app/Translations.h"
#include "app/AppConsts.h"
#include "app/Dialogs.h"
#include "app/MessageBar.h"
#include "itemlisteditor/LxItemListEditor.h"
#include "tests/app/WindowTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

using namespace windowtest;

const QString TranslationsSource = QStringLiteral(BRINDLE_SOURCE_DIR "/resources/translations");
const QString TranslationsBuilt = QStringLiteral(BRINDLE_TRANSLATIONS_BUILT_DIR);

// One message of a catalogue.
struct TMessage {
    QString Translation;
    QString Type; // "unfinished", "vanished", "obsolete" or empty
};
// Context and source text -> message.
using TCatalogue = std::map<std::pair<QString, QString>, TMessage>;

TCatalogue ReadCatalogue(const QString& File) {
    QFile file(File);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << File.toStdString();
    TCatalogue result;
    QXmlStreamReader xml(&file);
    QString context, source;
    TMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            source.clear();
            message = {};
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            message.Type = xml.attributes().value(QLatin1String("type")).toString();
            message.Translation = xml.readElementText();
            result[{context, source}] = message;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return result;
}

// The catalogues kept in the tree: brindle_<language>.ts.
QStringList Catalogues() {
    return QDir(TranslationsSource)
        .entryList({QStringLiteral("brindle_*.ts")}, QDir::Files, QDir::Name);
}

// The placeholders of a text (%s, %d, %1 ...), in order for %s and %d,
// which are filled in order; numbered ones may move.
QStringList Placeholders(const QString& Text) {
    QStringList ordered, numbered;
    static const QRegularExpression placeholder(QStringLiteral("%([sd]|[1-9])"));
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(Text))
        (m.captured(1).front().isDigit() ? numbered : ordered) << m.captured(0);
    numbered.sort();
    return ordered + numbered;
}

// How many mnemonics (a single '&' before a character) a text has.
int Mnemonics(const QString& Text) {
    int count = 0;
    for (qsizetype i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != u'&') continue;
        if (Text[i + 1] != u'&') ++count;
        ++i;
    }
    return count;
}

// The mnemonic letter of a caption, lower case; none for a caption without.
QChar MnemonicOf(const QString& Text) {
    for (qsizetype i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != u'&') continue;
        if (Text[i + 1] != u'&') return Text[i + 1].toLower();
        ++i;
    }
    return {};
}

// English, the program's own, and the language of each catalogue.
QStringList WindowLanguages() {
    QStringList languages{QStringLiteral("en")};
    for (const QString& name : Catalogues())
        languages << name.mid(8).chopped(3); // brindle_de.ts
    return languages;
}

// lupdate run on the sources as the build runs it, over a copy of each
// catalogue: what it finds missing comes in unfinished, what the sources no
// longer hold is dropped.
TEST(TranslationCatalogueTest, EveryCatalogueHoldsEverySourceTextFinished) {
    ASSERT_FALSE(Catalogues().isEmpty());
    for (const QString& name : Catalogues()) {
        SCOPED_TRACE(name.toStdString());
        const QString kept = TranslationsSource + u'/' + name;
        QTemporaryDir temp;
        const QString updated = temp.filePath(name);
        ASSERT_TRUE(QFile::copy(kept, updated));
        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        lupdate.start(QStringLiteral(BRINDLE_LUPDATE),
                      QStringLiteral(BRINDLE_LUPDATE_OPTIONS).split(u' ') +
                          QStringList{u'@' + QStringLiteral(BRINDLE_TRANSLATED_SOURCES_LIST),
                                      QStringLiteral("-ts"), updated});
        ASSERT_TRUE(lupdate.waitForFinished(120000));
        ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAll().toStdString();

        const TCatalogue before = ReadCatalogue(kept);
        const TCatalogue after = ReadCatalogue(updated);
        ASSERT_FALSE(after.empty());
        for (const auto& [key, message] : after) {
            const std::string where = (key.first + u' ' + key.second).toStdString();
            EXPECT_TRUE(before.count(key)) << "not in the catalogue: " << where;
            EXPECT_TRUE(message.Type.isEmpty()) << message.Type.toStdString() << ": " << where;
            EXPECT_FALSE(message.Translation.isEmpty()) << "untranslated: " << where;
        }
        for (const auto& [key, message] : before)
            EXPECT_TRUE(after.count(key))
                << "no longer in the sources: " << (key.first + u' ' + key.second).toStdString();
    }
}

TEST(TranslationCatalogueTest, TranslationsKeepThePlaceholdersAndMnemonicsOfTheirSource) {
    for (const QString& name : Catalogues()) {
        SCOPED_TRACE(name.toStdString());
        for (const auto& [key, message] : ReadCatalogue(TranslationsSource + u'/' + name)) {
            SCOPED_TRACE((key.first + u' ' + key.second).toStdString());
            EXPECT_EQ(Placeholders(message.Translation), Placeholders(key.second));
            EXPECT_EQ(Mnemonics(message.Translation), Mnemonics(key.second));
        }
    }
}

// Each catalogue is compiled by the build, and names a help text the
// program holds.
TEST(TranslationCatalogueTest, EveryCatalogueIsBuiltWithItsHelpText) {
    for (const QString& name : Catalogues()) {
        SCOPED_TRACE(name.toStdString());
        const QString language = name.mid(8).chopped(3); // brindle_de.ts
        const TTranslations translations({language}, TranslationsBuilt);
        ASSERT_EQ(translations.Language(), language);
        const QString help = Tr(AppConsts::SHelpFile);
        EXPECT_NE(help, QString::fromUtf8(AppConsts::SHelpFile));
        EXPECT_TRUE(QFile::exists(help)) << help.toStdString();
    }
}

// The user's languages in their order; English (the program's own) before a
// language with a catalogue wins.
TEST(TranslationChoiceTest, TheFirstOfTheUsersLanguagesWithACatalogue) {
    const struct {
        QStringList UiLanguages;
        const char* Catalogue; // file name in the folder, or "" for none
    } cases[] = {
        {{"de-DE", "de"}, "brindle_de.qm"},
        {{"de"}, "brindle_de.qm"},
        {{"de-AT"}, "brindle_de.qm"},
        {{"de-Latn-CH"}, "brindle_de.qm"},
        {{"fr-FR", "fr", "de-DE", "de"}, "brindle_de.qm"},
        {{"en-US", "en", "de"}, ""},
        {{"en-GB", "de-DE"}, ""},
        {{"C"}, ""},
        {{"fr-FR"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.UiLanguages.join(u',').toStdString());
        const QString found = CatalogueFor(c.UiLanguages, TranslationsBuilt);
        EXPECT_EQ(QFileInfo(found).fileName(), QString::fromUtf8(c.Catalogue));
    }
    EXPECT_EQ(CatalogueFor({"de-DE"}, TranslationsBuilt + QStringLiteral("/missing")), QString());
}

TEST(TranslationChoiceTest, WithoutACatalogueTheProgramSpeaksItsOwnEnglish) {
    const TTranslations translations({"en-US", "de-DE"}, TranslationsBuilt);
    EXPECT_EQ(translations.Language(), QString());
    EXPECT_EQ(Tr(AppConsts::SLoad), QStringLiteral("&Load"));
}

// The whole program takes its language from the environment, as installed
// or built: its help (our texts and Qt's) under the user's languages.
TEST(TranslationChoiceTest, TheProgramSpeaksTheLanguageOfItsEnvironment) {
    const struct {
        const char* Lang;
        const char* Language; // LANGUAGE, the preferred languages in order
        const char* Shown;    // the help contains it
        const char* QtShown;
    } cases[] = {
        {"de_DE.UTF-8", "", "Die zu ladende Datei.", "Zeigt Versionsinformation an."},
        {"C.UTF-8", "de", "Die zu ladende Datei.", "Zeigt Versionsinformation an."},
        {"de_DE.UTF-8", "en_US:de", "The file to load.", "Displays version information."},
        {"C.UTF-8", "", "The file to load.", "Displays version information."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Lang) + " " + c.Language);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("LC_ALL");
        env.remove("LC_MESSAGES");
        env.insert("LANG", c.Lang);
        env.insert("LANGUAGE", c.Language);
        program.setProcessEnvironment(env);
        program.start(BRINDLE_EDITOR_PROGRAM, {QStringLiteral("--help")});
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString help = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_TRUE(help.contains(QString::fromUtf8(c.Shown))) << help.toStdString();
        EXPECT_TRUE(help.contains(QString::fromUtf8(c.QtShown))) << help.toStdString();
    }
}

// A German user's window.
class GermanWindowTest : public ::testing::Test {
protected:
    TTranslations German{{"de-DE", "de"}, TranslationsBuilt};
};

TEST_F(GermanWindowTest, TheWindowShowsGermanTexts) {
    ASSERT_EQ(German.Language(), QStringLiteral("de"));
    TEditedWindow W;
    TfrmEditINI& window = W.Window;
    const struct {
        QString Shown;
        const char* German;
    } cases[] = {
        {window.Load->text(), "&Laden"},
        {window.Save->text(), "&Speichern"},
        {window.cbReadOnlyNames->text(), "&Namen sind schreibgeschützt"},
        {window.cbDisplayTitles->text(), "Spalten&titel anzeigen"},
        {window.RecentButton->text(), "Letzte &Dateien"},
        {window.windowTitle(), "Brindle INI Editor"},
        {window.LxItemListEditor1->accessibleName(), "Einträge"},
        {window.LxItemListEditor1->TitleCaptions()->Strings(0), "Eigenschaft"},
        {window.LxItemListEditor1->TitleCaptions()->Strings(1), "Wert"},
        {window.StatusPanels[0]->text().left(7), "Spalte:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Shown, QString::fromUtf8(c.German));
    EXPECT_TRUE(window.Memo1->toPlainText().contains(QStringLiteral("Tasten im Raster")));
}

// Alt+letter reaches one control: no two buttons or options of the window
// share a mnemonic, bars and their buttons included, in every language.
TEST(TranslatedWindowTest, EveryMnemonicOfTheWindowIsUnique) {
    for (const QString& language : WindowLanguages()) {
        SCOPED_TRACE(language.toStdString());
        const TTranslations translations({language}, TranslationsBuilt);
        TEditedWindow W;
        std::map<QChar, QString> seen;
        for (QAbstractButton* button : W.Window.findChildren<QAbstractButton*>()) {
            // The window's own; its file dialogs are windows of their own.
            if (button->window() != &W.Window) continue;
            const QChar letter = MnemonicOf(button->text());
            if (letter.isNull()) continue;
            SCOPED_TRACE(button->text().toStdString());
            const auto [at, added] = seen.emplace(letter, button->text());
            EXPECT_TRUE(added) << "shared with " << at->second.toStdString();
        }
        EXPECT_GE(seen.size(), 10u);
    }
}

// Longer words fit: every button and option of the window shown with a
// file, and the message of the bar below the grid, have the room their
// caption asks for.
TEST(TranslatedWindowTest, EveryCaptionHasRoom) {
    for (const QString& language : WindowLanguages()) {
        SCOPED_TRACE(language.toStdString());
        const TTranslations translations({language}, TranslationsBuilt);
        TEditedWindow W;
        ASSERT_TRUE(
            W.Window.LoadFile(QStringLiteral(BRINDLE_SOURCE_DIR "/examples/hierarchical.ini")));
        W.ShowActive();
        QCoreApplication::processEvents();
        std::vector<QWidget*> shown;
        for (QAbstractButton* button : W.Window.findChildren<QAbstractButton*>())
            if (button->isVisible() && !button->text().isEmpty()) shown.push_back(button);
        ASSERT_TRUE(W.Window.LayoutBar->isVisible());
        shown.push_back(W.Window.LayoutBar->Message);
        for (QWidget* widget : shown) {
            const QString caption = widget->property("text").toString();
            SCOPED_TRACE(caption.toStdString());
            EXPECT_GE(widget->width(), widget->sizeHint().width());
            EXPECT_TRUE(W.Window.centralWidget()->rect().contains(
                QRect(widget->mapTo(W.Window.centralWidget(), QPoint(0, 0)), widget->size())));
        }
    }
}

// The unsaved-changes question: our buttons from our catalogue, Cancel
// from Qt's own.
TEST_F(GermanWindowTest, TheUnsavedChangesQuestionAnswersInGerman) {
    ASSERT_TRUE(German.HasQtCatalogue())
        << "Qt's German catalogue (qtbase_de.qm, Debian package qt6-translations-l10n) is missing";
    QStringList buttons;
    QTimer::singleShot(0, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->button(QMessageBox::Cancel)->click();
    });
    const TSaveAnswer answer =
        AskSaveChangesBox(nullptr, TrFormat(AppConsts::SSaveChangesQuestion, {"a.ini"}));
    EXPECT_EQ(answer, TSaveAnswer::Cancel);
    // Qt's Cancel has a mnemonic under some desktops' themes, not under others.
    buttons.replaceInStrings(QStringLiteral("&Abbrechen"), QStringLiteral("Abbrechen"));
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"&Speichern", "&Verwerfen", "Abbrechen"}));
}

} // namespace
