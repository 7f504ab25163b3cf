#pragma once
// The safety helpers of every layer, written once:
//   TScopeGuard   runs a step when a scope ends, also when an exception
//                 leaves it (restore a flag, show the editor again).
//   TFlagScope    sets a value for one scope and puts the old one back.
//   TUpdateScope  holds an object's BeginUpdate/EndUpdate bracket for one
//                 scope (string lists, collections, anything with the pair).
//
// A step that fails while an exception is already on its way is dropped:
// the first exception wins, as in a try/finally. A step that fails on a
// normal exit propagates, so nothing that failed is reported as done.

#include <exception>
#include <utility>

template <typename F> class TScopeGuard {
public:
    explicit TScopeGuard(F Step) : FStep(std::move(Step)) {}
    TScopeGuard(const TScopeGuard&) = delete;
    TScopeGuard& operator=(const TScopeGuard&) = delete;
    ~TScopeGuard() noexcept(false) {
        if (!FArmed) return;
        if (std::uncaught_exceptions() > FUncaught) {
            try {
                FStep();
            } catch (...) {
                // The exception already passing wins.
            }
        } else {
            FStep();
        }
    }
    // The step will not run (the scope's work was handed on).
    void Dismiss() { FArmed = false; }

private:
    F FStep;
    int FUncaught = std::uncaught_exceptions();
    bool FArmed = true;
};

template <typename T> class TFlagScope {
public:
    TFlagScope(T& Target, T Value) : FTarget(Target), FSaved(std::move(Target)) {
        FTarget = std::move(Value);
    }
    ~TFlagScope() { FTarget = std::move(FSaved); }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    T& FTarget;
    T FSaved;
};

template <typename T> class TUpdateScope {
public:
    explicit TUpdateScope(T& Target) : FTarget(Target) { FTarget.BeginUpdate(); }
    explicit TUpdateScope(T* Target) : TUpdateScope(*Target) {}
    TUpdateScope(const TUpdateScope&) = delete;
    TUpdateScope& operator=(const TUpdateScope&) = delete;
    ~TUpdateScope() noexcept(false) {
        if (std::uncaught_exceptions() > FUncaught) {
            try {
                FTarget.EndUpdate();
            } catch (...) {
                // The exception already passing wins.
            }
        } else {
            FTarget.EndUpdate();
        }
    }

private:
    T& FTarget;
    int FUncaught = std::uncaught_exceptions();
};
