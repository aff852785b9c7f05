#pragma once

#include "BackgroundWorker.h"

#include <QImage>
#include <QObject>
#include <QStringList>

// Loads the thumbnails of a strip one after the other, in folder order, on
// a thread of its own, and hands each finished 56 x 50 picture over on the
// GUI thread. Starting or stopping a load never waits for the thread: the
// picture being decoded is finished and thrown away.
class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    explicit ThumbnailLoader(QObject *parent = nullptr);
    // Waits for the thumbnail being made.
    ~ThumbnailLoader() override;

    // Loads paths; a running load stops first (GUI thread).
    void startLoading(const QStringList &paths);
    // Stops a running load: nothing of it is handed over after this (GUI thread).
    void stopLoading();

    // A picture shrunk to fit 56 x 50 (smoothly, aspect kept), decoded at a
    // reduced size where the format allows; empty when it cannot be decoded.
    static QImage makeThumbnail(const QString &path);

Q_SIGNALS:
    // The thumbnail of paths[index] of the running load (empty if undecodable).
    void loaded(int index, const QImage &thumbnail);

private Q_SLOTS:
    // Hands the finished thumbnails of the running load over (GUI thread).
    void handOver();

private:
    struct Finished
    {
        unsigned long long load;
        int index;
        QImage thumbnail;
    };

    unsigned long long m_load = 0; // the load whose thumbnails are handed over (GUI thread)
    HandOver<Finished> m_finished;
    BackgroundWorker m_worker; // last: stopped first
};
