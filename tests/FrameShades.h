#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// How light a recording's frames are, decoded by ffmpeg small and grey: the
// mean of each frame's upper and lower thirds (a still picture's line stands
// in the middle). Every frame, or the one of that index.
inline QList<int> frameShades(const QString &file, int onlyFrame = -1)
{
    constexpr int kWidth = 32;
    constexpr int kHeight = 24;
    QString filter = QStringLiteral("scale=%1:%2,format=gray").arg(kWidth).arg(kHeight);
    if (onlyFrame >= 0)
        filter.prepend(QStringLiteral("select=eq(n\\,%1),").arg(onlyFrame));
    // Each decoded frame once: none repeated to fill time.
    QStringList arguments{ QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
                           QStringLiteral("-vf"), filter, QStringLiteral("-fps_mode"), QStringLiteral("passthrough") };
    if (onlyFrame >= 0)
        arguments << QStringLiteral("-frames:v") << QStringLiteral("1");
    arguments << QStringLiteral("-f") << QStringLiteral("rawvideo") << QStringLiteral("-");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    if (!ffmpeg.waitForFinished(120000))
        return {};
    const QByteArray bytes = ffmpeg.readAllStandardOutput();
    QList<int> shades;
    for (qsizetype at = 0; at + kWidth * kHeight <= bytes.size(); at += kWidth * kHeight) {
        int sum = 0;
        int count = 0;
        for (int y = 0; y < kHeight; ++y) {
            if (y >= kHeight / 3 && y < kHeight * 2 / 3)
                continue;
            for (int x = 0; x < kWidth; ++x, ++count)
                sum += uchar(bytes.at(at + y * kWidth + x));
        }
        shades.append(sum / count);
    }
    return shades;
}
