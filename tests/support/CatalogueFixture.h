// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestFiles.h"
#include "core/catalogue/FilmList.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// Small catalogue packages for the window tests, written into a folder the test owns.
struct FixtureFilm {
    QString title;
    QString cover; // as the catalogue writes it: a letter, then the file's name in "Jaquettes"
    QString media;
    QString duration;
};

// The two films of the window tests' small catalogue.
inline const QList<FixtureFilm> Films2 = {
    {QStringLiteral("Le Cercle rouge"), QStringLiteral("A0042.jpg"), QStringLiteral("DVD"),
     QStringLiteral("140")},
    {QStringLiteral("Nosferatu"), QStringLiteral("A0002.jpg"), QStringLiteral("Blu-ray"),
     QStringLiteral("94")},
};

// One film record as the catalogue application writes it.
inline QByteArray fixtureRecord(const FixtureFilm& film)
{
    return "\t<dict>\n\t\t<key>Titre</key>\n\t\t<string>" + film.title.toUtf8() +
           "</string>\n\t\t<key>Jaquette</key>\n\t\t<string>" + film.cover.toUtf8() +
           "</string>\n\t\t<key>Media</key>\n\t\t<string>" + film.media.toUtf8() +
           "</string>\n\t\t<key>Duree</key>\n\t\t<integer>" + film.duration.toUtf8() +
           "</integer>\n\t</dict>\n";
}

inline QByteArray fixtureCatalogue(const QList<FixtureFilm>& films, const QByteArray& extraRecords = {})
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    for (const FixtureFilm& film : films)
        text += fixtureRecord(film);
    return text + extraRecords + "</array>\n</plist>\n";
}

// The film list the parser should make of the films.
inline FilmList fixtureFilmList(const QList<FixtureFilm>& films)
{
    FilmList list;
    for (const FixtureFilm& film : films) {
        list.titles << film.title;
        list.coverNames << film.cover.mid(1);
        list.media << film.media;
        list.durations << film.duration;
    }
    list.filmCount = qint32(films.size());
    return list;
}

// folder/Filmstash.fsdb with its DVD.plist and, when covers is true, a Jaquettes folder with one
// small file per film cover. Returns the package's path, or "" when it could not be written.
inline QString writeFixturePackage(const QString& folder, const QByteArray& catalogue,
                                   const QList<FixtureFilm>& coverFilms = {})
{
    const QString package = folder + QStringLiteral("/Filmstash.fsdb");
    if (!QDir().mkpath(package + QStringLiteral("/Jaquettes")) ||
        !writeFile(package + QStringLiteral("/DVD.plist"), catalogue))
        return QString();
    for (const FixtureFilm& film : coverFilms) {
        if (!writeFile(package + QStringLiteral("/Jaquettes/") + film.cover.mid(1),
                       "cover of " + film.title.toUtf8()))
            return QString();
    }
    return package;
}
