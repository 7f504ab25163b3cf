#pragma once
// The application object and its error report. Exceptions must never leave
// Qt's event processing: TApplication catches what a handler lets escape and
// hands it to OnException (by default a message box), then goes on.
// Controls of this library guard their own event handlers the same way, so
// the report works even when the running application object is a plain
// QApplication (as in tests).

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/Object.h"

#include <QApplication>
#include <exception>
#include <functional>

// Receives an error that reached the event loop. Sender is the object whose
// event handler raised it (nullptr when unknown).
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

// The user-facing text of an error: Message() of platform exceptions,
// what() of other standard exceptions.
QString ExceptionMessage(const std::exception& E);

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    // Dispatches every event through the error guard.
    bool notify(QObject* Receiver, QEvent* Event) override;

    // The error report hook; empty means ShowException.
    static TExceptionEvent OnException;

    // Reports the exception currently being handled; call from a catch
    // block. Unknown exception types are reported with a generic text; an
    // error raised while a report is being shown is dropped.
    static void HandleException(TObject* Sender);
    // The default report: a warning message box titled with the
    // application's display name, showing the error's message as plain text,
    // exactly as raised.
    static void ShowException(const std::exception& E);

    // Runs Handler; an exception it raises is reported instead of passed on.
    // Returns false when one was reported.
    template <typename F> static bool Guard(TObject* Sender, F&& Handler) {
        try {
            Handler();
            return true;
        } catch (...) {
            HandleException(Sender);
            return false;
        }
    }

    // The running TApplication, or nullptr when the application object is
    // of another class.
    static TApplication* Instance();
};
