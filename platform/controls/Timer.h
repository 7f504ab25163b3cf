#pragma once
// TTimer: a tick handler called every Interval milliseconds while Enabled.
// An interval of 0 never ticks. Ticks arrive through the event loop; an
// exception from OnTimer is reported by the application's error report.

#include "platform/runtime/Object.h"

#include <QObject>
#include <memory>

class QTimer;

class TTimer : public QObject, public TObject {
public:
    explicit TTimer(QObject* Parent = nullptr);
    ~TTimer() override;
    QString ClassName() const override { return QStringLiteral("TTimer"); }

    bool Enabled() const { return FEnabled; }
    // Enabling a running timer does not restart its period.
    void SetEnabled(bool Value);
    int Interval() const { return FInterval; }
    // A new interval restarts the period of a running timer.
    void SetInterval(int Value);

    TNotifyEvent OnTimer;

protected:
    // Raises OnTimer.
    virtual void Timer();

private:
    void UpdateTimer();

    QTimer* FTimer;
    bool FEnabled = true;
    int FInterval = 1000;
};
