#pragma once

#include "BusObserver.h"
#include "GstHandle.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class ICaptureCB;

// Plays a video file into the film canvas: every decoded frame goes through
// the frame grabber to the canvas, the sound (the file's last audio stream)
// to the audio output. Play, pause, stop, stepped fast backward and forward,
// a position in percent and a volume; tick() every 100 ms while a film runs.
// GUI thread; frames reach the canvas on GStreamer's streaming thread.
class FilmSource : public QObject
{
    Q_OBJECT

public:
    explicit FilmSource(ICaptureCB *callback, QObject *parent = nullptr);
    ~FilmSource() override;

    // Opens a file and plays it once its first picture is decoded, which
    // opened() says; nothing waits for it. False at once, leaving nothing
    // loaded, when the file cannot be read; opened(false) follows when it is
    // not media or has no video stream that decodes.
    bool open(const QString &path);
    // A file is being opened (its first picture is being decoded).
    bool isOpening() const { return m_opening; }
    // The file last given to open().
    QString path() const { return m_path; }
    void close();
    void play();
    void pause();
    // Paused at the start.
    void stop();
    // One step down or up the speed table: -2, 1, 2, 4, 8, 16, 32, 100.
    void backward();
    void forward();
    // The position in percent of the film's length; 0 without a length.
    int position();
    // The film view is shown / left.
    void activate();
    void deactivate();

    bool isLoaded() const { return m_loaded; }
    bool isPlaying() const { return m_playing; }
    // A seek is under way (its picture is being decoded).
    bool isSeeking() const { return m_seeking || m_seekTarget >= 0; }
    bool hasAudio() const { return m_hasAudio; }
    // The sound stream played (the file's last one); -1 without sound.
    int audioStreamInUse() const;
    int speed() const;
    // Length in 100-ns units.
    qint64 duration() const { return m_duration; }
    // The volume last given to the sound, in hundredths of a decibel (0 full, -10000 silent).
    int volumeHundredthsDb() const { return m_volumeHundredthsDb; }
    // The linear volume the sound element really has; 1 when nothing is loaded.
    double outputVolume() const;

    // The file name extensions of the films the installed GStreamer can take
    // apart ("avi", "mp4", "mts", ...): those of the common video containers
    // whose demuxer is installed, and every other video type it recognises.
    static QStringList fileExtensions();

    // The speed table.
    static constexpr int kSpeeds[] = { -2, 1, 2, 4, 8, 16, 32, 100 };

public Q_SLOTS:
    // Seeks to position percent of the film, exactly. Seeks never wait: the
    // picture follows once it is decoded, and a seek asked for while one is
    // under way replaces any that waits behind it.
    void setPosition(int position);
    // Seeks seconds back (negative) or forward from where the film is, within
    // the film (the keys' step).
    void step(int seconds);
    // Follows the position bar while it is dragged: to the nearest key frame,
    // which decodes at once; the release then seeks exactly.
    void followPosition(int position);
    // volume 0..100 (others are taken as the nearest end): 100 is full
    // volume, 0 silence, linear in decibels between.
    void setVolume(int volume);
    void tickEvent();

Q_SIGNALS:
    void tick();
    // The file given to open() plays (true) or could not be opened (false).
    void opened(bool playing);
    // Playback ended on an error after opening; reason is readable text.
    void failed(const QString &reason);

private:
    qint64 currentPosition(); // 100-ns units
    void seek(qint64 position, bool exact = true); // 100-ns units
    // The pipeline finished what it was doing (a seek, a state change), or
    // the seek took too long to say so.
    void asyncDone();
    // The first picture was decoded (prerolled), or opening failed or took too long.
    void openFinished(bool prerolled);
    void setState(GstState state);
    void speedChanged();
    void playbackFailed();
    void busMessage(GstMessage *message);

    ICaptureCB *m_callback;
    GstElementHandle m_grabber; // one grabber, reused by every pipeline
    GstElementHandle m_pipeline;
    std::unique_ptr<BusObserver> m_busObserver; // of m_pipeline
    GstElementHandle m_volume; // the film's sound passes through it
    bool m_loaded = false;
    bool m_playing = false;
    bool m_hasAudio = false;
    int m_speedIndex = 1;
    qint64 m_duration = 0;
    int m_volumeHundredthsDb = 0;
    QTimer m_tickTimer;
    QElapsedTimer m_stepClock;
    // Seen on the bus (streaming threads): the end of the film, a failure.
    bool m_endOfStream = false;
    // Seeking: one seek under way at a time; the latest one asked for meanwhile
    // waits behind it. While one is under way the position is its target.
    bool m_seeking = false;
    bool m_seekWaiting = false;
    bool m_waitingExact = true;
    qint64 m_seekTarget = -1; // 100-ns units; -1 when no seek is under way
    QTimer m_seekPatience;
    bool m_failed = false;
    bool m_opening = false;
    QString m_path;
    QTimer m_openPatience;
    QString m_failure; // the first error's message
};
