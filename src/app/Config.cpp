#include "Config.h"

#include <QAtomicPointer>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <cstdlib>

namespace {

QAtomicPointer<Config> s_instance;
// Set once the instance has been destroyed at exit, so that it is never rebuilt.
QAtomicInt s_destroyed;

} // namespace

Config *Config::instance()
{
    if (s_destroyed.loadAcquire())
        return nullptr;
    Config *existing = s_instance.loadAcquire();
    if (existing)
        return existing;

    auto *created = new Config;
    if (!s_instance.testAndSetOrdered(nullptr, created)) {
        // Another caller published its object first: use that one.
        delete created;
        return s_instance.loadAcquire();
    }
    std::atexit(&Config::destroyInstance);
    return created;
}

void Config::destroyInstance()
{
    s_destroyed.storeRelease(1);
    delete s_instance.fetchAndStoreOrdered(nullptr);
}

Config::Config(QObject *parent)
    : QObject(parent)
    , m_settings(new QSettings(this))
{
    m_snapshotMode = m_settings->value(QStringLiteral("snapshotMode"), 0).toInt();
    m_snapshotInterval = m_settings->value(QStringLiteral("snapshotInterval"), quint64(0)).toULongLong();
    // The defaults are computed, and so their folders created, whatever is stored.
    const QString images = defaultMediaFolder(QStringLiteral("images"));
    m_snapshotPath = m_settings->value(QStringLiteral("snapshotPath"), images).toString();
    const QString videos = defaultMediaFolder(QStringLiteral("videos"));
    m_recordPath = m_settings->value(QStringLiteral("recordPath"), videos).toString();
    m_resolution = m_settings->value(QStringLiteral("resolution"), 1).toInt();
    m_recordingResolution = m_settings->value(QStringLiteral("recordingResolution"), 1).toInt();
    m_language = m_settings->value(QStringLiteral("language"), QStringLiteral("en")).toString();
}

QString Config::defaultMediaFolder(const QString &subFolder)
{
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString appFolder = documents.path() + QStringLiteral("/Dazuzeru Vovuva");
    // A new account may have no documents folder yet: create it too, or no
    // snapshot folder would ever exist.
    QDir().mkpath(appFolder);
    QDir(appFolder).mkdir(subFolder);
    return appFolder + QLatin1Char('/') + subFolder;
}

QSize Config::resolutionSize(int index)
{
    switch (index) {
    case 0:
        return QSize(1024, 768);
    case 1:
        return QSize(1280, 720);
    default:
        return QSize(1920, 1080);
    }
}

void Config::setSnapshotMode(int mode)
{
    m_snapshotMode = mode;
    m_settings->setValue(QStringLiteral("snapshotMode"), mode);
    m_settings->sync();
}

void Config::setSnapshotInterval(quint64 seconds)
{
    m_snapshotInterval = seconds;
    m_settings->setValue(QStringLiteral("snapshotInterval"), seconds);
    m_settings->sync();
}

void Config::setSnapshotPath(const QString &path)
{
    m_snapshotPath = path;
    m_settings->setValue(QStringLiteral("snapshotPath"), path);
    m_settings->sync();
}

void Config::setRecordPath(const QString &path)
{
    m_recordPath = path;
    m_settings->setValue(QStringLiteral("recordPath"), path);
    m_settings->sync();
}

void Config::setResolution(int index)
{
    m_resolution = index;
    m_settings->setValue(QStringLiteral("resolution"), index);
    m_settings->sync();
}

void Config::setRecordingResolution(int index)
{
    m_recordingResolution = index;
    m_settings->setValue(QStringLiteral("recordingResolution"), index);
    m_settings->sync();
}
