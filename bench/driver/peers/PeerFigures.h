#pragma once
// Figures of the peer programs, printed as brindle-bench prints its own:
// "name value unit" lines, wall and processor milliseconds of each step and
// the process's peak memory.

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <sys/resource.h>

namespace PeerFigures {

// User plus system time of the process, in milliseconds.
inline double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

inline void Figure(const char* Name, double Value, const char* Unit) {
    std::printf("%-14s %12.1f %s\n", Name, Value, Unit);
}

// Times one step: wall and processor time from construction to Print.
class TStep {
public:
    TStep() : FCpu(CpuMs()) { FTimer.start(); }
    void Print(const char* Name) const {
        const double wall = FTimer.nsecsElapsed() / 1e6;
        const double cpu = CpuMs() - FCpu;
        Figure(Name, wall, "ms");
        Figure((QByteArray(Name) + " cpu").constData(), cpu, "ms");
    }

private:
    QElapsedTimer FTimer;
    double FCpu;
};

inline void PrintPeak() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    Figure("peak", usage.ru_maxrss / 1024.0, "MiB");
}

inline void PrintErr(const QString& Text) {
    std::fputs(Text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

} // namespace PeerFigures
