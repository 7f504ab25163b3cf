#include "app/StartUp.h"

#include "app/AppConsts.h"
#include "app/BrindleINIEditMain.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <cstring>

TArgumentSplit SplitArguments(int Argc, char** Argv) {
    TArgumentSplit split;
    int i = 0;
    for (; i < Argc && std::strcmp(Argv[i], "--") != 0; ++i)
        split.WindowSystem.push_back(Argv[i]);
    for (; i < Argc; ++i)
        split.Rest.append(QFile::decodeName(Argv[i]));
    split.Argc = int(split.WindowSystem.size());
    // argv ends with a null pointer, as the application object expects.
    split.WindowSystem.push_back(nullptr);
    return split;
}

TCommandLine ParseCommandLine(const QStringList& Arguments) {
    QCoreApplication::setApplicationName(Tr(AppConsts::SSettingsApplication));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRINDLE_VERSION));

    QCommandLineParser parser;
    // "-reverse" is the window system's option (taken out before the
    // second reading), not "-r -e -v ..." with a version among them.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(Tr(AppConsts::SDescription));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(Tr(AppConsts::SFileArgument), Tr(AppConsts::SFileArgumentHelp),
                                 Tr(AppConsts::SFileArgumentSyntax));

    TCommandLine result;
    // The parser's own showHelp and showVersion end the process; the texts
    // are handed back instead, so that the caller decides. Help and version
    // win over an unknown option (such as the window system's own, which
    // the caller may not have taken out yet).
    const bool parsed = parser.parse(Arguments);
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        result.Ends = true;
        result.Output = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.Ends = true;
        result.Output = QCoreApplication::applicationName() + QLatin1Char(' ') +
                        QCoreApplication::applicationVersion() + QLatin1Char('\n');
        return result;
    }
    if (!parsed) {
        result.Ends = true;
        result.ExitCode = 1;
        result.Errors = parser.errorText() + QLatin1Char('\n');
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.Ends = true;
        result.ExitCode = 1;
        result.Errors = Tr(AppConsts::STooManyFiles) + QLatin1Char('\n');
        return result;
    }
    result.File = files.value(0);
    return result;
}

std::unique_ptr<TfrmEditINI> OpenEditor(const TCommandLine& CommandLine) {
    auto window = std::make_unique<TfrmEditINI>();
    window->show();
    // Loaded after the window shows, so that an error box has its window.
    if (!CommandLine.File.isEmpty()) window->OpenFileOrNew(CommandLine.File);
    return window;
}
