// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/FileItem.h"
#include "core/export/ExportError.h"

#include <QObject>
#include <optional>

class Dialogs;
class ImportRun;

class QPushButton;
class QWidget;
class ResultView;
struct CatalogueSession;

// The save button: the three save dialogs, the check that the set will link, writing the style
// sheet and the two pages, the covers copy and showing the folder.
class ExportFlow : public QObject
{
    Q_OBJECT

public:
    // The covers copy's progress dialog is a child of the window.
    ExportFlow(QPushButton* saveButton, ResultView& view, ImportRun& import, CatalogueSession& session,
               const Dialogs& dialogs, QWidget* window);

    // Writes the page of the kind, built afresh from the film list, as a whole: a failed write
    // leaves the older file as it was. True on failure, with the reason kept for the message.
    bool writePage(const std::optional<FileItem>& target, qint16 kind);
    // Removes a file, a link or a whole folder tree; a link is removed as a link, never
    // followed. True when something could not be removed.
    static bool removeFileOrFolder(const std::optional<FileItem>& item);
    // Why the last write failed: path and reason.
    ExportError lastWriteError() const { return m_writeError; }

private:
    void exportPages();
    bool makeFolders(const std::optional<FileItem>& css, const FileItem& table, const FileItem& list);
    bool destinationsAllowed(const std::optional<FileItem>& css, const FileItem& table, const FileItem& list);
    bool writeExportFiles(const std::optional<FileItem>& css, const FileItem& table, const FileItem& list);
    bool holdsCatalogue(const FileItem& folder) const;
    qint16 tellCaution(const QString& message, const QString& explanation) const;

    void copyCovers(const FileItem& dest);

    ResultView& m_view;
    ImportRun& m_import;
    CatalogueSession& m_session;
    const Dialogs& m_dialogs;

    QWidget* const m_window;
    // Why the last write of the export failed: path and reason.
    ExportError m_writeError;
};
