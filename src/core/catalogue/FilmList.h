// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/catalogue/CatalogueFindings.h"

#include <QStringList>

// The films of one catalogue, in catalogue order: element i of the four lists describes the
// same film. The lists always grow together, one element each per record.
struct FilmList {
    QStringList titles;     // spaces cleaned
    QStringList coverNames; // file names, relative to the covers folder "Jaquettes"
    QStringList media;      // the media type, as the catalogue writes it
    QStringList durations;  // in minutes, as the catalogue writes it
    // The number of films appended by the current run. Wider than the catalogue application's
    // own count so that a catalogue beyond 32 767 films is still counted right.
    qint32 filmCount = 0;
    // What the reader met in the file these films come from.
    CatalogueFindings findings;

    void clear()
    {
        titles.clear();
        coverNames.clear();
        media.clear();
        durations.clear();
        filmCount = 0;
        findings = CatalogueFindings();
    }
};
