#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// What ffmpeg, an independent reader, complains about while decoding the
// whole file; empty when it is clean.
inline QByteArray decodeErrors(const QString &file)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                                             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-") });
    if (!ffmpeg.waitForFinished(60000))
        return "ffmpeg did not finish";
    return ffmpeg.readAllStandardError() + (ffmpeg.exitCode() == 0 ? QByteArray() : QByteArray("exit code"));
}
