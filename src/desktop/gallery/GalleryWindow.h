// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The File menu's "Publier la galerie…": asks for the gallery's folder, publishes the film list
// read by the window on a thread of its own with a progress dialog once it lasts, tells what
// went wrong, and opens the gallery's page in the browser at the end.

#include "gallery/GalleryPublish.h"

#include <QCoreApplication>
#include <QString>

class WinMain;

class GalleryWindow
{
    Q_DECLARE_TR_FUNCTIONS(GalleryWindow)

public:
    explicit GalleryWindow(WinMain* window);

    // The menu item's text, in the user's language.
    static QString itemText();
    // Whether the item is offered: the program is idle and the window holds a catalogue it read.
    static bool available(const WinMain* window);
    // The menu item's action.
    void publish();

    // How long a publication runs before its dialog shows.
    static inline int ShowAfterMs = 1000;

private:
    GalleryPublishResult run(const FilmList& films, const QString& package, const QString& folder,
                             const GallerySettings& settings);
    void tellOutcome(const GalleryPublishResult& result, const QString& folder);

    WinMain* m_window;
};
