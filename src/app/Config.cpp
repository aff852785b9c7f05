#include "Config.h"

#include "Translation.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QLoggingCategory>
#include <QSettings>
#include <QStandardPaths>

#include <climits>
#include <cstdlib>

Q_LOGGING_CATEGORY(lcConfig, "dazuzeru.config")

namespace {

QAtomicPointer<Config> s_instance;
// Set once the instance has been destroyed at exit, so that it is never rebuilt.
QAtomicInt s_destroyed;

// A whole number stored under key, or fallback when it is absent, does not
// parse as a whole number, or lies outside minimum..maximum.
qlonglong readWhole(const QSettings &settings, const QString &key, qlonglong fallback, qlonglong minimum,
                    qlonglong maximum)
{
    const QVariant stored = settings.value(key);
    if (!stored.isValid())
        return fallback;
    bool ok = false;
    const qlonglong value = stored.toString().trimmed().toLongLong(&ok);
    return ok && value >= minimum && value <= maximum ? value : fallback;
}

// An interval in seconds: any whole number of the 64-bit unsigned type, as
// stored; anything else reads as 0.
quint64 readInterval(const QSettings &settings, const QString &key)
{
    bool ok = false;
    const quint64 value = settings.value(key).toString().trimmed().toULongLong(&ok);
    return ok ? value : 0;
}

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
    // Numbers edited by hand that do not parse, or lie outside what the
    // program can use, read as the key's default.
    m_snapshotMode = int(readWhole(*m_settings, QStringLiteral("snapshotMode"), 0, 0, 1));
    m_snapshotInterval = readInterval(*m_settings, QStringLiteral("snapshotInterval"));
    // The defaults are computed, and so their folders created, whatever is stored.
    const QString images = defaultMediaFolder(QStringLiteral("images"));
    m_snapshotPath = m_settings->value(QStringLiteral("snapshotPath"), images).toString();
    const QString videos = defaultMediaFolder(QStringLiteral("videos"));
    m_recordPath = m_settings->value(QStringLiteral("recordPath"), videos).toString();
    m_camera = m_settings->value(QStringLiteral("camera")).toString();
    m_microphone = m_settings->value(QStringLiteral("microphone")).toString();
    // Any whole index has a size (all but 0 and 1 are the largest).
    m_resolution = int(readWhole(*m_settings, QStringLiteral("resolution"), 1, INT_MIN, INT_MAX));
    m_recordingResolution = int(readWhole(*m_settings, QStringLiteral("recordingResolution"), 1, INT_MIN, INT_MAX));
    m_recordingFormat = int(readWhole(*m_settings, QStringLiteral("recordingFormat"), 0, 0, 1));
    // Nothing installs a language choice here: without a stored one, the
    // system's interface language, where a catalogue for it exists.
    m_language = m_settings->contains(QStringLiteral("language"))
            ? m_settings->value(QStringLiteral("language")).toString()
            : Translation::systemLanguage(QLocale::system().uiLanguages(), QCoreApplication::applicationDirPath());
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
    write(QStringLiteral("snapshotMode"), mode);
}

void Config::setSnapshotInterval(quint64 seconds)
{
    m_snapshotInterval = seconds;
    write(QStringLiteral("snapshotInterval"), seconds);
}

void Config::setSnapshotPath(const QString &path)
{
    m_snapshotPath = path;
    write(QStringLiteral("snapshotPath"), path);
}

void Config::setRecordPath(const QString &path)
{
    m_recordPath = path;
    write(QStringLiteral("recordPath"), path);
}

void Config::setCamera(const QString &name)
{
    m_camera = name;
    write(QStringLiteral("camera"), name);
}

void Config::setMicrophone(const QString &name)
{
    m_microphone = name;
    write(QStringLiteral("microphone"), name);
}

void Config::setResolution(int index)
{
    m_resolution = index;
    write(QStringLiteral("resolution"), index);
}

void Config::setRecordingResolution(int index)
{
    m_recordingResolution = index;
    write(QStringLiteral("recordingResolution"), index);
}

void Config::setRecordingFormat(int format)
{
    m_recordingFormat = format;
    write(QStringLiteral("recordingFormat"), format);
}

void Config::write(const QString &key, const QVariant &value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError || m_writeFailed)
        return;
    // The values stay in use for this run; the user is told where it shows.
    m_writeFailed = true;
    qCWarning(lcConfig) << "cannot write the settings to" << m_settings->fileName();
}

bool Config::takeWriteFailure()
{
    if (!m_writeFailed || m_writeFailureTold)
        return false;
    m_writeFailureTold = true;
    return true;
}

QString Config::storeFile() const
{
    return m_settings->fileName();
}
