#pragma once
// Shared start of the fuzz targets: a QGuiApplication on the offscreen
// platform (fonts need one), made once before the first input.

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace BrindleFuzz {

inline void StartApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "brindle-fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// A broken promise stops the fuzzer with the description, so the input is kept.
inline void Check(const std::string& Broken) {
    if (Broken.empty()) return;
    std::fprintf(stderr, "broken: %s\n", Broken.c_str());
    std::abort();
}

} // namespace BrindleFuzz
