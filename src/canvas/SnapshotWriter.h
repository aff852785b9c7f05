#pragma once

#include "BackgroundWorker.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class QIODevice;

// Writes snapshots as JPEG files on a thread of its own, so that a slow
// disk never holds up the picture: the pipeline hands over the picture (a
// shallow copy) and goes on. Every single shot is written, in the order
// given; of a series at most one picture waits (a newer one takes the place
// of one not yet begun), so a series never queues more than one picture
// per interval. What became of each shot comes back on the GUI thread,
// through finished().
class SnapshotWriter : public QObject
{
    Q_OBJECT

public:
    struct Shot
    {
        QImage picture;
        QString folder;
        QString stamp;       // the file's name without extension (see FileNames)
        quint64 series = 0;  // 0: a single shot; else the number of its series
        bool onePerSecond = false; // a series faster than a second: the second's file is replaced
    };
    struct Result
    {
        enum Kind { Written, Failed, SeriesStopped };
        Kind kind = Written;
        QString text;        // the file written, or why not
        quint64 series = 0;
        bool tell = true;    // false for a failure that follows another one
    };
    // Encodes a picture into an open file (tests slow it down or make it fail).
    using Encoder = std::function<bool(QIODevice *file, const QImage &picture, QString *error)>;

    explicit SnapshotWriter(QObject *parent = nullptr);
    // Writes what waits, then ends; results no longer come.
    ~SnapshotWriter() override;

    void setEncoder(Encoder encoder);
    // Any thread.
    void post(Shot shot);
    // GUI thread: waits until every shot posted so far has been dealt with,
    // then hands their results over at once.
    void finish();

    // The JPEG encoding every shot gets unless a test sets another.
    static bool encodeJpeg(QIODevice *file, const QImage &picture, QString *error);

Q_SIGNALS:
    void finished(const SnapshotWriter::Result &result);

private Q_SLOTS:
    void deliver();

private:
    void run();
    Result write(const Shot &shot);
    // The file written under a free name of the shot's second, or empty
    // with failure set.
    QString writeFile(const Shot &shot, const QString &replacing, QString *failure);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Shot> m_shots;
    bool m_busy = false;
    bool m_quit = false;
    Encoder m_encoder;
    HandOver<Result> m_results;

    // The writing thread's own.
    bool m_failing = false;       // the last write failed: the next failure is not told
    quint64 m_stoppedSeries = 0;  // a series stopped for room: its later shots are dropped
    QString m_secondStamp;        // the second and file of a series' last shot
    QString m_secondFile;

    std::thread m_thread; // last: starts once the rest is built
};
