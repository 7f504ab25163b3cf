#pragma once
// Runs a step when the scope ends, also when an exception leaves it: the
// "protected" tail of an operation (restore a flag, show the editor again).

#include <exception>
#include <utility>

template <typename F> class TLxFinally {
public:
    explicit TLxFinally(F Step) : FStep(std::move(Step)) {}
    TLxFinally(const TLxFinally&) = delete;
    TLxFinally& operator=(const TLxFinally&) = delete;
    ~TLxFinally() noexcept(false) {
        // A failing step must not hide the exception already on its way.
        if (std::uncaught_exceptions() > FUncaught) {
            try {
                FStep();
            } catch (...) {
            }
        } else {
            FStep();
        }
    }

private:
    F FStep;
    int FUncaught = std::uncaught_exceptions();
};
