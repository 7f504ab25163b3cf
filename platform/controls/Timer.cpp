/*
 * Wraps a child QTimer: each timeout runs Timer() inside TApplication::Guard, and each change of
 * Enabled or Interval stops the QTimer and starts it again only when enabled with a positive
 * interval.
 */
#include "platform/controls/Timer.h"

#include "platform/controls/Application.h"

#include <QTimer>

TTimer::TTimer(QObject* Parent) : QObject(Parent), FTimer(new QTimer(this)) {
    QObject::connect(FTimer, &QTimer::timeout, this,
                     [this] { TApplication::Guard(this, [this] { Timer(); }); });
    // Starts ticking at once with the defaults (enabled, 1000 ms).
    UpdateTimer();
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(int Value) {
    if (FInterval == Value) return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::Timer() {
    if (OnTimer) OnTimer(this);
}

void TTimer::UpdateTimer() {
    FTimer->stop();
    if (FEnabled && FInterval > 0) FTimer->start(FInterval);
}
