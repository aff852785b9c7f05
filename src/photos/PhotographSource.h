#pragma once

#include "BackgroundWorker.h"

#include <QDir>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTimer>

class ICaptureCB;

// The pictures of one folder, shown one at a time on the photograph canvas:
// previous / next, a chosen one, and a slideshow that wraps around. GUI
// thread; the chosen picture is decoded on a thread of the source's own and
// handed to the canvas when it is ready (the last choice wins, the picture
// shown stays until then).
class PhotographSource : public QObject
{
    Q_OBJECT

public:
    PhotographSource(ICaptureCB *canvas, QObject *parent = nullptr);

    // Lists the folder's pictures (readable files of every format the
    // program reads, by name) and chooses fileName. False, changing
    // nothing, when fileName is not among them.
    bool openDirectory(const QDir &directory, const QString &fileName);
    // Milliseconds between slideshow steps; used from the next play().
    void setInterval(int milliseconds);
    int interval() const { return m_interval; }
    int count() const { return m_files.size(); }
    int currentIndex() const { return m_currentIndex; }
    bool isPlaying() const { return m_slideshowTimer.isActive(); }
    // Full paths of the pictures, in order.
    QStringList filePaths() const;

public Q_SLOTS:
    void selectPhotograph(int id);
    void previous();
    void next();
    void play();
    void stop();
    // Photograph mode is left / entered (the folder is listed again).
    void pauseCapture();
    void resumeCapture();
    // Holds a running slideshow (an error box is open) and lets it go on.
    void holdSlideshow();
    void releaseSlideshow();

Q_SIGNALS:
    // Picture id was chosen; the canvas gets it once it is decoded.
    void photographChanged(int id);
    // Picture id has just been handed to the canvas (an empty picture when
    // it could not be opened).
    void photographShown(int id);
    // The picture at path could not be opened, for the reason given.
    void photographFailed(const QString &path, const QString &reason);
    // The slideshow was stopped by stop().
    void playDone();
    // The opened folder can no longer be read (deleted, its drive pulled
    // out): the list is empty now. Said once per opened folder.
    void folderLost(const QString &folder);
    // A folder was opened: the list of pictures is new (the thumbnail strip rebuilds).
    void filesChanged();

private Q_SLOTS:
    void nextPhotograph();
    // Hands the picture decoded last to the canvas, if it is still the choice.
    void showDecoded();

private:
    // Lists the opened folder again after a picture went missing: the
    // current choice by name where it is still there; an unreadable folder
    // leaves no pictures.
    void listAgain();

    int m_interval = 1000;
    int m_held = 0;            // error boxes open
    bool m_heldPlaying = false; // the slideshow ran when the first one opened
    bool m_folderLost = false;
    int m_currentIndex = 0;
    QTimer m_slideshowTimer;
    QStringList m_files;
    QDir m_directory;
    bool m_opened = false;
    QString m_openedName;
    ICaptureCB *m_canvas;
    unsigned long long m_choice = 0; // the latest choice; only its picture is shown
    struct Decoded
    {
        unsigned long long choice;
        int id;
        QString path;
        QImage picture;
        QString failure;
    };
    HandOver<Decoded> m_decoded;
    BackgroundWorker m_decoder; // last: stopped first
};
