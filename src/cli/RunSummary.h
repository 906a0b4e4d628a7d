// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What one run of the export tool published, told in one line with --verbose.

#include <QString>

struct RunSummary {
    qint64 films = 0;
    bool coversCopied = false; // the covers folder was copied (--output)
    qint64 covers = 0;         // covers published by the copy
    qint64 coversReused = 0;   // of them, taken unchanged from the older copy
    bool gallery = false;      // the gallery was published
    qint64 thumbnailsMade = 0;
    qint64 thumbnailsReused = 0;
    qint64 coversMissing = 0; // films shown without a cover
};

// "327 films, 312 thumbnails made, 15 reused, 2 covers missing, in 4.2 s", without a line end.
QString RunSummaryLine(const RunSummary& summary, qint64 milliseconds);
