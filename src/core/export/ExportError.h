// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What went wrong in an export, as a kind with the path it concerns, so that the window can say
// it in the user's language while the export tool prints text() in English.

#include <QString>

struct ExportError {
    enum Kind {
        None,                    // no failure
        System,                  // the system refused: reason is its message, errorNumber its code
        IsFolder,                // a file was to be written where a folder stands
        NotWrittenWhole,         // a staged file was committed before it was written whole
        DestinationInsideCovers, // path is, or lies inside, the catalogue's covers folder (other)
        ReplacesCatalogue,       // path would be replaced or removed, and the catalogue (other) is in it
        Locked,                  // another export held the folder path for longer than the wait
    };

    Kind kind = None;
    QString path;          // the file or folder concerned
    QString other;         // the second path, where the kind names one (the catalogue, the covers)
    QString reason;        // the system's message for System
    int errorNumber = 0;   // the system's code for System
    int waitedSeconds = 0; // for Locked

    static ExportError system(const QString& path, int errorNumber);
    static ExportError of(Kind kind, const QString& path, const QString& other = QString());

    bool failed() const { return kind != None; }
    // One line in English: "/site/index.html: No space left on device".
    QString text() const;
};
