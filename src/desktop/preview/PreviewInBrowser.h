// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/preview/PreviewFolderLock.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class Dialogs;
class ImportRun;
class ResultView;

struct CatalogueSession;

// A look at the pages in the browser before they are published: the table page, the list page
// and their style sheet, as an export would write them, go into a temporary folder of the run
// beside a link to the catalogue's covers, and the browser opens the page the window shows (the
// table page while the style sheet is shown). Each preview rewrites the same folder; it is
// removed when the program quits.
class PreviewInBrowser : public QObject
{
    Q_OBJECT

public:
    PreviewInBrowser(ResultView& view, ImportRun& import, const CatalogueSession& session,
                     const Dialogs& dialogs, QObject* parent);
    ~PreviewInBrowser() override;

    // Writes the pages and opens the shown one in the browser. A catalogue not read yet is read
    // first when the user agrees. A failed write is told to the user, and nothing is opened.
    bool show();

    // The preview's folder; empty before the first preview and after the program quits.
    QString folder() const;

private:
    bool writePages(QString& error);
    void linkCovers();
    void discard();

    ResultView& m_view;
    ImportRun& m_import;
    const CatalogueSession& m_session;
    const Dialogs& m_dialogs;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PreviewFolderLock> m_lock;
};
