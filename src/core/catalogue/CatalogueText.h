// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/catalogue/FilmList.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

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
// failure. The file is read a few megabytes at a time: a reader told to stop (stop set) gives
// up between two of them with ECANCELED, and afterRead, when given, learns how far it has got.
bool LoadCatalogueText(const QString& packagePath, FilmList& films, QByteArray& text,
                       CatalogueReadError& error, const std::atomic<bool>* stop = nullptr,
                       const std::function<void(qsizetype)>& afterRead = {});

// The catalogue file mapped read-only into memory, for a reader that goes through it once: the
// same checks as LoadCatalogueText (a regular file, after following links), no copy of the
// text, and the parts already read can be given back with releaseUpTo(), so that the reader's peak
// memory does not hold the whole file. The text stays valid while the object lives.
class MappedCatalogue
{
public:
    MappedCatalogue() = default;
    MappedCatalogue(const MappedCatalogue&) = delete;
    MappedCatalogue& operator=(const MappedCatalogue&) = delete;
    ~MappedCatalogue();

    bool mapCatalogue(const QString& packagePath, CatalogueReadError& error);
    // The whole text, without a copy (empty for an empty file).
    QByteArray contents() const;
    // The bytes before upTo will not be read again: their memory may be given back. Reading
    // them later still works (they are read from the file again).
    void releaseUpTo(qsizetype upTo);

private:
    void unmapCatalogue();
    char* m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_released = 0;
};

// The package of a path given by the user: the path itself, or its folder when it names the
// "DVD.plist" inside the package.
QString CataloguePackageOf(const QString& path);
