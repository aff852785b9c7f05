#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Photographs in HEIF containers — HEIC, the default of many phones, and
// AVIF — read through libheif. The picture comes upright: the container's
// own rotation and mirroring are applied. Safe on any thread.
namespace HeifReader {

// The file name extensions of such pictures ("heic", "heif", "hif", "avif").
QStringList extensions();

// Whether the file is a HEIF picture, from its first bytes.
bool isHeif(const QString &path);

// The primary picture, upright, as ARGB32 (with alpha) or RGB32. Null, with
// the reason in failure, when it cannot be decoded; pictures with more than
// maximumPixels are refused before they are decoded.
QImage read(const QString &path, qint64 maximumPixels, QString *failure);

} // namespace HeifReader
