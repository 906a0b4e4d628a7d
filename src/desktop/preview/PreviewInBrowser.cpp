// SPDX-License-Identifier: GPL-3.0-or-later
// The preview of the pages in the browser, from a temporary folder of the run.

#include "desktop/preview/PreviewInBrowser.h"

#include "core/catalogue/CatalogueText.h"
#include "core/common/Localisation.h"
#include "core/export/ExportFiles.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"

#include "desktop/import/CatalogueSession.h"
#include "desktop/import/ImportRun.h"
#include "desktop/result/ResultView.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace
{

// The files of a preview, in the order of the popup's pages.
const QString PageNames[] = {QStringLiteral("index.html"), QStringLiteral("indexL.html"),
                             QStringLiteral("mef_films.css")};

} // namespace

PreviewInBrowser::PreviewInBrowser(ResultView& view, ImportRun& import, const CatalogueSession& session,
                                   const Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_view(view), m_import(import), m_session(session), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("PreviewInBrowser"));
    // The window may outlive the event loop by a little; the folder goes when the program quits.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &PreviewInBrowser::discard);
}

PreviewInBrowser::~PreviewInBrowser()
{
    discard();
}

QString PreviewInBrowser::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

void PreviewInBrowser::discard()
{
    // Removing the folder removes the link to the covers, never the covers themselves.
    m_dir.reset();
    m_lock.reset();
}

bool PreviewInBrowser::show()
{
    // A page of no film would say nothing about the catalogue the user means.
    if (!m_import.readFirst())
        return false;
    QString error;
    if (!writePages(error)) {
        Desktop::beep(1);
        m_dialogs.showMessage(
            QCoreApplication::translate("PreviewInBrowser", "L'aperçu n'a pas pu être écrit."), error,
            Localisation::Btn_Ok(), QString(), QString(), Desktop::IconCaution);
        return false;
    }
    linkCovers();
    const int shown = m_view.chosenPage() == 1 ? 1 : 0;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder()).filePath(PageNames[shown])));
    return true;
}

bool PreviewInBrowser::writePages(QString& error)
{
    if (!m_dir) {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QLatin1Char('/') + PreviewFolderPrefix +
                                                QStringLiteral("XXXXXX"));
        if (!m_dir->isValid()) {
            error = QStringLiteral("%1: %2").arg(m_dir->path(), m_dir->errorString());
            m_dir.reset();
            return false;
        }
        // Held while the program runs: a later start removes the folder only once it is free.
        m_lock = std::make_unique<PreviewFolderLock>(m_dir->path());
    }
    const QDir dir(folder());
    for (qint16 page = 0; page < 3; ++page) {
        if (!WriteTextFile(dir.filePath(PageNames[page]), m_view.page(page), &error))
            return false;
    }
    return true;
}

// The pages show the covers from "Jaquettes" beside them: a link to the catalogue's own, made
// again at each preview since another catalogue may have been read since.
void PreviewInBrowser::linkCovers()
{
    const QString link = QDir(folder()).filePath(CoversFolderName);
    QFile::remove(link);
    if (!m_session.package)
        return;
    const std::optional<FileItem> covers = m_session.package->childFollowingLink(CoversFolderName);
    if (covers && covers->isFolder())
        QFile::link(covers->path(), link);
}
