// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/FileItem.h"
#include "desktop/result/PageFields.h"

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <optional>

class QWidget;
class Dialogs;
struct CatalogueSession;

struct ExportError;

// The preferences file "FilmstashHTML Prefs.txt" in the user's configuration folder: the
// window's place and size, the last catalogue, export folder and gallery folder, and the three page fields.
class PreferencesStore : public QObject
{
    Q_OBJECT

public:
    PreferencesStore(QWidget* window, const PageFields& fields, CatalogueSession& session,
                     const Dialogs& dialogs);

    // Chooses the folder of the file and makes it when it is missing; false when it cannot be
    // had: the settings are then kept in memory for the run.
    bool openFolder();
    // Says, once, which folder could not be made and why; nothing when there is one.
    void tellMissingFolder();
    // Loads the file into the window, the fields and the session. True on a first run (no file
    // yet) and when the file could not be read, so that the start-up notes follow.
    bool load();
    // Writes the file; a failure is told once in a run.
    void save();

    // The folder of the file, as openFolder chose it; a test points the store at one of its own.
    std::optional<FileItem> folder() const { return m_folder; }
    void useFolder(const FileItem& folder) { m_folder = folder; }

    // Where a window of that size opens without a saved place, given the room the desktop leaves
    // to windows on each screen (the main one first) and the window manager's frame: none when
    // it fits on the main screen as it is (the platform places it), otherwise fitted to that
    // screen as a saved place is, in its middle as far as the room allows.
    static std::optional<QRect> firstPlace(const QSize& size, const QSize& minimum, const QList<QRect>& areas,
                                           const QMargins& frame);

private:
    void reportSaveFailure(const QString& path, const ExportError& error);

    QWidget* const m_window;
    const PageFields m_fields;
    CatalogueSession& m_session;
    const Dialogs& m_dialogs;

    std::optional<FileItem> m_folder;
    // The settings could not be saved, and the user has been told.
    bool m_saveFailureTold = false;
    // "« folder » : reason" when there is no folder for the file.
    QString m_folderFailure;
    bool m_folderFailureTold = false;
};
