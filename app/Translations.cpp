/*
 * Picks the program's translation catalogue from the user's preferred languages and installs it on
 * the application object, together with Qt's own catalogue for the same language. CatalogueFor
 * goes through the languages in order. For each one it tries the full file name and then shorter
 * names, and it gives up with nothing as soon as English or the C locale comes first.
 * TTranslations installs Qt's catalogue only after the program's catalogue has loaded and been
 * installed. The destructor removes both.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

const QString CatalogueName = QStringLiteral("brindle");
const QString QtCatalogueName = QStringLiteral("qtbase");

// "de-DE" as the file names have it, "de_DE".
QString FileLanguage(const QString& UiLanguage) {
    QString name = UiLanguage;
    return name.replace(QLatin1Char('-'), QLatin1Char('_'));
}

} // namespace

QString TranslationsFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QStringLiteral(BRINDLE_TRANSLATIONS_FROM_PROGRAM));
}

// For "de-AT" the name becomes "de_AT": the loop tries brindle_de_AT.qm, cuts at the underscore,
// tries brindle_de.qm, then finds no underscore (-1) and moves on to the next language.
QString CatalogueFor(const QStringList& UiLanguages, const QString& Folder) {
    for (const QString& language : UiLanguages) {
        const QLocale locale(language);
        // The tables are English; "C" is the locale of no language.
        if (locale.language() == QLocale::English || locale.language() == QLocale::C) return {};
        // brindle_de_DE, then brindle_de: the more general name last.
        QString name = FileLanguage(language);
        for (;;) {
            const QString file = Folder + QLatin1Char('/') + CatalogueName + QLatin1Char('_') +
                                 name + QStringLiteral(".qm");
            if (QFileInfo(file).isFile()) return file;
            const qsizetype cut = name.lastIndexOf(QLatin1Char('_'));
            // A cut at 0 or -1 leaves no shorter name to try.
            if (cut <= 0) break;
            name.truncate(cut);
        }
    }
    return {};
}

TTranslations::TTranslations(const QStringList& UiLanguages, const QString& Folder) {
    const QString file = CatalogueFor(UiLanguages, Folder);
    if (file.isEmpty()) return;
    auto program = std::make_unique<QTranslator>();
    // On failure the translator is deleted when program goes out of scope, and FProgram stays
    // null, so Language() is empty and Qt's catalogue is not tried.
    if (!program->load(file) || !QCoreApplication::installTranslator(program.get())) return;
    FProgram = std::move(program);
    // Qt's own texts in the catalogue's language (qtbase_de_AT, else
    // qtbase_de: QTranslator tries the shorter names itself).
    auto qt = std::make_unique<QTranslator>();
    // The language comes from the loaded catalogue itself, not from the user's list, so Qt's texts
    // match the program's.
    if (qt->load(QtCatalogueName + QLatin1Char('_') + FileLanguage(FProgram->language()),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qt.get()))
        FQt = std::move(qt);
}

// Removed in the reverse order of installation.
TTranslations::~TTranslations() {
    if (FQt) QCoreApplication::removeTranslator(FQt.get());
    if (FProgram) QCoreApplication::removeTranslator(FProgram.get());
}

QString TTranslations::Language() const {
    return FProgram ? FProgram->language() : QString();
}
