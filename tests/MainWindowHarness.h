#pragma once

// What the tests of the main window share: dialogs that answer in place of a
// person, a scratch home folder, the real buttons found by name, clicks and
// holds with the mouse, and independent readers of what the program wrote.

#include "Config.h"
#include "DecodeErrors.h"
#include "ImageButton.h"
#include "MainWindow.h"
#include "UserDialogs.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QEventLoop>
#include <QTimer>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <gst/gst.h>

// Answers every modal window at once and remembers what was asked.
struct AnsweringDialogs : UserDialogs
{
    QStringList errors;          // texts of the error boxes, in order
    QStringList errorTitles;
    QStringList questions;
    QStringList informations;    // texts of the information boxes
    bool answerYes = true;
    QString fileAnswer;          // what the file chooser returns
    QString fileFolder;          // the folder it was opened in
    QString fileFilter;
    QString directoryAnswer;     // what the folder chooser returns
    bool printers = true;
    bool acceptPrint = true;
    QString pdfFile;             // the print dialog prints to this PDF file
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int printDialogs = 0;

    AnsweringDialogs() { UserDialogs::install(this); }
    ~AnsweringDialogs() override { UserDialogs::install(nullptr); }

    int errorBoxMilliseconds = 0; // how long each error box stays open, as a person reads it
    int errorBoxesOpen = 0;
    int mostErrorBoxesOpen = 0;   // error boxes open at one time, at most

    void critical(QWidget *, const QString &title, const QString &text) override
    {
        errorTitles.append(title);
        errors.append(text);
        // A real box runs an event loop of its own until it is closed: timers
        // and queued work go on underneath it.
        ++errorBoxesOpen;
        mostErrorBoxesOpen = std::max(mostErrorBoxesOpen, errorBoxesOpen);
        if (errorBoxMilliseconds > 0) {
            QEventLoop box;
            QTimer::singleShot(errorBoxMilliseconds, &box, &QEventLoop::quit);
            box.exec();
        }
        --errorBoxesOpen;
    }
    void information(QWidget *, const QString &, const QString &text) override { informations.append(text); }
    bool question(QWidget *, const QString &, const QString &text) override
    {
        questions.append(text);
        return answerYes;
    }
    QString openFileName(QWidget *, const QString &, const QString &folder, const QString &filter) override
    {
        fileFolder = folder;
        fileFilter = filter;
        return fileAnswer;
    }
    QString existingDirectory(QWidget *, const QString &, const QString &) override { return directoryAnswer; }
    bool canPrint() override { return printers; }
    bool setUpPrinter(QPrinter &printer, QWidget *) override
    {
        ++printDialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdfFile);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(orientation);
        return acceptPrint;
    }
};

namespace Harness {

// What start-up does before the window: a home folder of the test's own, so
// that the settings and the default media folders are scratch ones, the
// application's names, GStreamer. Call before the first window.
inline void start(const QTemporaryDir &home)
{
    gst_init(nullptr, nullptr);
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("Calvetrix"));
    QCoreApplication::setApplicationName(QStringLiteral("Dazuzeru Vovuva"));
}

// The settings file as another program would read it.
inline QString settingsFile(const QTemporaryDir &home)
{
    return home.path() + QStringLiteral("/config/Calvetrix/Dazuzeru Vovuva.conf");
}

template<typename T = ImageButton>
T *find(const QWidget *root, const char *name)
{
    T *widget = root->findChild<T *>(QLatin1String(name));
    if (!widget)
        qWarning("no widget named %s", name);
    return widget;
}

inline ImageButton *button(const QWidget *root, const char *name)
{
    return find<ImageButton>(root, name);
}

inline void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
}

// Keeps the left button down until the button reports its hold, then lets go
// over the button or outside it (neither is a click: the hold was the press).
inline bool hold(ImageButton *button, bool releaseOver = true)
{
    QSignalSpy held(button, &ImageButton::hold);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
    const bool ok = held.wait(5000);
    QTest::mouseRelease(button, Qt::LeftButton, {},
                        releaseOver ? QPoint(button->width() / 2, button->height() / 2) : QPoint(-40, -40));
    return ok;
}

// Runs a program; its standard output, or an empty array when it failed.
inline QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// A JPEG file decoded by libjpeg's djpeg.
inline QImage decodeJpeg(const QString &file)
{
    return QImage::fromData(run(QStringLiteral("djpeg"), { QStringLiteral("-pnm"), file }), "PPM");
}

// The first page of a PDF file drawn by poppler's pdftoppm at 96 dpi.
inline QImage renderPdf(const QString &file)
{
    return QImage::fromData(run(QStringLiteral("pdftoppm"), { QStringLiteral("-r"), QStringLiteral("96"),
                                                             QStringLiteral("-singlefile"), file }),
                            "PPM");
}

// The video stream of a media file as ffprobe describes it.
inline QJsonObject videoStream(const QString &file)
{
    const QByteArray json = run(QStringLiteral("ffprobe"), { QStringLiteral("-v"), QStringLiteral("error"),
                                                             QStringLiteral("-print_format"), QStringLiteral("json"),
                                                             QStringLiteral("-show_streams"), file });
    for (const QJsonValue &stream : QJsonDocument::fromJson(json).object().value(QStringLiteral("streams")).toArray())
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == QLatin1String("video"))
            return stream.toObject();
    return QJsonObject();
}

inline QStringList filesIn(const QString &folder, const QString &pattern)
{
    return QDir(folder).entryList({ pattern }, QDir::Files, QDir::Name);
}

} // namespace Harness
