#pragma once
// The program in the user's language: its own catalogue (the texts of the
// window, the item list editor and the platform layer; compiled from
// resources/translations/brindle_<language>.ts and installed below
// share/brindle-ini-editor/translations) and Qt's own (qtbase_<language>.qm,
// the buttons and dialogs Qt makes), chosen from the languages the user
// prefers, in their order. Without a catalogue for the user's language the
// program speaks the English its tables are written in.

#include <QString>
#include <QStringList>

#include <memory>

class QTranslator;

// The folder of the program's catalogues: as installed, relative to the
// program's folder; the build tree has the same layout.
QString TranslationsFolder();

// The catalogue in Folder for a user who prefers the languages UiLanguages
// (BCP 47 names as QLocale::uiLanguages gives them, "de-DE", first the
// most preferred): the first language that has a catalogue (brindle_de_DE,
// else brindle_de), unless English comes before it, which is the program's
// own. Empty for none.
QString CatalogueFor(const QStringList& UiLanguages, const QString& Folder);

// Installs the catalogue CatalogueFor chooses and Qt's catalogue of the
// same language on the application object, for this object's lifetime.
class TTranslations {
public:
    TTranslations(const QStringList& UiLanguages, const QString& Folder);
    ~TTranslations();
    TTranslations(const TTranslations&) = delete;
    TTranslations& operator=(const TTranslations&) = delete;

    // The language of the installed catalogue ("de"); empty for English.
    QString Language() const;
    // Whether Qt's catalogue of that language was found and installed.
    bool HasQtCatalogue() const { return FQt != nullptr; }

private:
    std::unique_ptr<QTranslator> FProgram;
    std::unique_ptr<QTranslator> FQt;
};
