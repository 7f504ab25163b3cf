// Program start: the command line (help and version print without a
// display), the application object, the catalogues of the user's language,
// the main window with the file named on the command line loaded, the event
// loop. Any error that reaches the event loop is shown in a message box and
// the program goes on.
#include "app/BrindleINIEditMain.h"
#include "app/ProgramEnd.h"
#include "app/StartUp.h"
#include "app/Translations.h"
#include "platform/controls/Application.h"

#include <QLocale>

#include <cstdio>

namespace {
// Prints what the command line has to say; true when the program ends.
bool Ends(const TCommandLine& CommandLine) {
    if (!CommandLine.Output.isEmpty())
        std::fputs(CommandLine.Output.toLocal8Bit().constData(), stdout);
    if (!CommandLine.Errors.isEmpty())
        std::fputs(CommandLine.Errors.toLocal8Bit().constData(), stderr);
    return CommandLine.Ends;
}
} // namespace

int main(int argc, char** argv) {
    // Help and version first, without the window system.
    {
        const QCoreApplication core(argc, argv);
        const TTranslations translations(QLocale::system().uiLanguages(), TranslationsFolder());
        const TCommandLine commandLine = ParseCommandLine(QCoreApplication::arguments());
        if (commandLine.ExitCode == 0 && Ends(commandLine)) return 0;
    }
    // Then the whole command line, once the application object has taken
    // out the window system's own options (-platform, -style, ...) from
    // what comes before "--"; what follows it are file names only.
    TArgumentSplit split = SplitArguments(argc, argv);
    TApplication app(split.Argc, split.WindowSystem.data());
    const TTranslations translations(QLocale::system().uiLanguages(), TranslationsFolder());
    const TCommandLine commandLine = ParseCommandLine(QCoreApplication::arguments() + split.Rest);
    if (Ends(commandLine)) return commandLine.ExitCode;
    const std::unique_ptr<TfrmEditINI> window = OpenEditor(commandLine);
    const int result = app.exec();
    PrepareProgramEnd(*window);
    return result;
}
