#pragma once

#include "catalogue/FilmList.h"

#include <QByteArray>
#include <QString>

// The catalogue package "Filmstash.fsdb" holds the property list "DVD.plist" and the covers
// folder "Jaquettes".
inline const QString CatalogueFileName = QStringLiteral("DVD.plist");
inline const QString CoversFolderName = QStringLiteral("Jaquettes");

struct CatalogueReadError {
    int number = 0;  // the file system's error code
    QString message; // its description, naming the file
};

// Empties the film list and reads the whole "DVD.plist" of the package into text, ready for the
// parser. On failure the list and text stay empty and the error is filled; an empty file is no
// failure.
bool LoadCatalogueText(const QString& packagePath, FilmList& films, QByteArray& text,
                       CatalogueReadError& error);

// The package of a path given by the user: the path itself, or its folder when it names the
// "DVD.plist" inside the package.
QString CataloguePackageOf(const QString& path);
