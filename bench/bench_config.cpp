// Start-up cost of the settings: building Config (seven reads and the two
// default folders) beside a bare QSettings reading the same seven keys.
#include "Config.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

static void BM_ConfigConstruction(benchmark::State &state)
{
    for (auto _ : state) {
        Config config;
        benchmark::DoNotOptimize(config.snapshotInterval());
    }
}
BENCHMARK(BM_ConfigConstruction);

static void BM_ReferenceQSettingsSevenReads(benchmark::State &state)
{
    for (auto _ : state) {
        QSettings settings;
        for (const char *key : { "snapshotMode", "snapshotInterval", "snapshotPath", "recordPath",
                                 "resolution", "recordingResolution", "language" })
            benchmark::DoNotOptimize(settings.value(QLatin1String(key)));
    }
}
BENCHMARK(BM_ReferenceQSettingsSevenReads);

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("Calvetrix"));
    QCoreApplication::setApplicationName(QStringLiteral("Dazuzeru Vovuva"));
    Config().setResolution(2); // a store file that exists, as on every start but the first

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
