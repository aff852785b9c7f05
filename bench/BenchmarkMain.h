#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>
#include <gst/gst.h>

#include <functional>

// The main() of a benchmark program: an application object without a
// display (unless QT_QPA_PLATFORM says otherwise), GStreamer, then setup
// (which measures references and registers benchmarks), then the runs.
inline int runBenchmarks(int argc, char **argv, const std::function<void()> &setup)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    gst_init(nullptr, nullptr);
    setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
