#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QSettings;

// The persistent settings of the application, read once when the object is
// created and written through to the per-user store by every setter.
// Used from the GUI thread only; only first creation is thread-safe.
class Config : public QObject
{
    Q_OBJECT

public:
    // The process-wide instance, created on first use and destroyed at process
    // exit. Returns null once it has been destroyed.
    static Config *instance();

    // Builds a Config over the store named by the application's organisation
    // and application names. Code reaches the shared one through instance();
    // a second object reads the store as a restarted program would.
    explicit Config(QObject *parent = nullptr);

    // Creates "Dazuzeru Vovuva" and "Dazuzeru Vovuva/<subFolder>" in the
    // documents folder (failures ignored) and returns the sub-folder's path.
    static QString defaultMediaFolder(const QString &subFolder);

    // Size for a resolution index: 0 is 1024 x 768, 1 is 1280 x 720, any
    // other value 1920 x 1080.
    static QSize resolutionSize(int index);

    int snapshotMode() const { return m_snapshotMode; }
    void setSnapshotMode(int mode);

    // Seconds between continuous snapshots.
    quint64 snapshotInterval() const { return m_snapshotInterval; }
    void setSnapshotInterval(quint64 seconds);

    QString snapshotPath() const { return m_snapshotPath; }
    void setSnapshotPath(const QString &path);

    QString recordPath() const { return m_recordPath; }
    void setRecordPath(const QString &path);

    // The camera and the microphone chosen in the settings, by name ("camera",
    // "microphone"); empty is automatic.
    QString camera() const { return m_camera; }
    void setCamera(const QString &name);
    QString microphone() const { return m_microphone; }
    void setMicrophone(const QString &name);

    int resolutionIndex() const { return m_resolution; }
    QSize resolution() const { return resolutionSize(m_resolution); }
    void setResolution(int index);

    int recordingResolutionIndex() const { return m_recordingResolution; }
    QSize recordingResolution() const { return resolutionSize(m_recordingResolution); }
    void setRecordingResolution(int index);

    // How recordings are written: 0 AVI (MJPEG), 1 MP4 (H.264); any
    // other stored value is AVI.
    int recordingFormat() const { return m_recordingFormat; }
    void setRecordingFormat(int format);

    // Chosen outside the program (the stored "language"; without one, the
    // system's interface language where a catalogue exists, else "en");
    // takes effect at the next start. Never written by the program.
    QString language() const { return m_language; }

    // Registered by instance() to run at process exit; afterwards instance()
    // returns null.
    static void destroyInstance();

    // True once, after a setter could not write the store (a read-only file
    // or folder): the caller tells the user. The values still apply until
    // the program ends.
    bool takeWriteFailure();
    bool writeFailed() const { return m_writeFailed; }
    QString storeFile() const;

private:
    void write(const QString &key, const QVariant &value);

    QSettings *m_settings;
    int m_snapshotMode;
    quint64 m_snapshotInterval;
    QString m_snapshotPath;
    QString m_recordPath;
    QString m_camera;
    QString m_microphone;
    int m_resolution;
    int m_recordingResolution;
    int m_recordingFormat;
    QString m_language;
    bool m_writeFailed = false;
    bool m_writeFailureTold = false;
};
