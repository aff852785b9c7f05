#pragma once

#include "FilmSource.h"

#include <QSignalSpy>

// Opens a film and waits for the answer: true once it plays, false when it
// was refused (at once, or when its first picture could not be decoded).
inline bool openFilm(FilmSource &film, const QString &path, int timeout = 30000)
{
    QSignalSpy opened(&film, &FilmSource::opened);
    if (!film.open(path))
        return false;
    if (opened.isEmpty() && !opened.wait(timeout))
        return false;
    return opened.constFirst().constFirst().toBool();
}
