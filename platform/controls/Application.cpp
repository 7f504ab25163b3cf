#include "platform/controls/Application.h"

#include "platform/runtime/RtlConsts.h"

#include <QMessageBox>

TExceptionEvent TApplication::OnException;

QString ExceptionMessage(const std::exception& E) {
    if (auto* e = dynamic_cast<const Exception*>(&E)) return e->Message();
    return QString::fromLocal8Bit(E.what());
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

TApplication::~TApplication() = default;

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        HandleException(dynamic_cast<TObject*>(Receiver));
        return false;
    }
}

void TApplication::HandleException(TObject* Sender) {
    // The report itself must not throw back into Qt, and an error raised
    // while a report is showing (a repaint behind a message box failing
    // again) must not open report after report.
    static bool reporting = false;
    auto report = [Sender](const std::exception& e) {
        if (reporting) return;
        reporting = true;
        struct TReset {
            ~TReset() { reporting = false; }
        } reset;
        try {
            if (OnException)
                OnException(Sender, e);
            else
                ShowException(e);
        } catch (...) {
        }
    };
    try {
        throw;
    } catch (const std::exception& e) {
        report(e);
    } catch (...) {
        report(Exception(RtlConsts::Tr(RtlConsts::SUnknownError)));
    }
}

void TApplication::ShowException(const std::exception& E) {
    // The message exactly as raised: a file name or a typed value in it may
    // hold anything, markup included.
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    ExceptionMessage(E), QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

TApplication* TApplication::Instance() {
    return dynamic_cast<TApplication*>(QCoreApplication::instance());
}
