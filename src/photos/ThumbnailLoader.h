#pragma once

#include <QList>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <semaphore>

class ThumbnailButton;

// Loads the thumbnails of a strip one after the other, in folder order, on
// its own thread, and hands each finished 56 x 50 picture to its button on
// the GUI thread. A stop request is seen between two pictures.
class ThumbnailLoader : public QThread
{
    Q_OBJECT

public:
    explicit ThumbnailLoader(QObject *parent = nullptr);
    // Stops a running load first.
    ~ThumbnailLoader() override;

    // Stops a running load and waits until it has ended (GUI thread).
    void stopLoading();
    // Starts loading paths into buttons (same order). Call stopLoading() first.
    void startLoading(const QStringList &paths, const QList<ThumbnailButton *> &buttons);

    // A picture shrunk to fit 56 x 50 (smoothly, aspect kept), decoded at a
    // reduced size where the format allows; empty when it cannot be decoded.
    static QImage makeThumbnail(const QString &path);

protected:
    void run() override;

private:
    QStringList m_paths;
    QList<ThumbnailButton *> m_buttons;
    std::atomic<bool> m_stopRequested{ false };
    // Holds one token whenever no load is running.
    std::binary_semaphore m_idle{ 0 };
};
