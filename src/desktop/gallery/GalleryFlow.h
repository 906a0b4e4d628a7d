// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/result/PageFields.h"
#include "gallery/GalleryPublish.h"

#include <QObject>
#include <QString>
#include <optional>

class QWidget;
class Dialogs;
struct CatalogueSession;

// The File menu's "Publier la galerie…": asks for the gallery's folder, publishes the film list
// read by the window on a thread of its own with a progress dialog once it lasts, tells what
// went wrong, and opens the gallery's page in the browser at the end.
class GalleryFlow : public QObject
{
    Q_OBJECT

public:
    // The progress dialog is a child of the window.
    GalleryFlow(const PageFields& fields, CatalogueSession& session, const Dialogs& dialogs, QWidget* window);

    // The menu item's text, in the user's language.
    static QString itemText();
    // Whether the item is offered: the program is idle and a catalogue has been read.
    bool available() const;
    // The menu item's action.
    void publish();

    // How long a publication runs before its dialog shows: a second, unless a test asks for the
    // dialog at once (0) to drive it.
    static int showAfterMs() { return s_showAfterMs; }
    static void setShowAfterMs(int milliseconds) { s_showAfterMs = milliseconds; }

    // The folder dialog's title for a folder: whether publishing there updates the gallery it
    // holds or makes a new one.
    static QString folderDialogTitle(const QString& folder);

private:
    std::optional<QString> chooseFolder() const;

    static inline int s_showAfterMs = 1000;

    GalleryPublishResult run(const FilmList& films, const QString& package, const QString& folder,
                             const GallerySettings& settings);
    void tellOutcome(const GalleryPublishResult& result, const QString& folder);

    const PageFields m_fields;
    CatalogueSession& m_session;
    const Dialogs& m_dialogs;

    QWidget* const m_window;
};
