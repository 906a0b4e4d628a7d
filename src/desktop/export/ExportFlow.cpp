// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/export/ExportFlow.h"

#include "core/catalogue/CatalogueText.h"
#include "core/common/Localisation.h"
#include "core/export/ExportFiles.h"
#include "core/export/StagedFile.h"
#include "core/pages/PageGenerator.h"

#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/LongJob.h"
#include "desktop/dialogs/ProgramState.h"

#include "desktop/export/CoversCopyProgress.h"
#include "desktop/export/ExportErrorText.h"
#include "desktop/export/ExportLockPrompt.h"
#include "desktop/import/CatalogueFindingsWindow.h"
#include "desktop/import/CatalogueSession.h"
#include "desktop/import/ImportRun.h"
#include "desktop/result/ResultView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QThread>
#include <cerrno>

namespace
{

// The sentences of the covers step: the catalogue's texts have none for these cases.
QString noCatalogueChosen()
{
    return QCoreApplication::translate("Export", "Il n'y a pas de dossier “Jaquettes” à copier : choisissez "
                                                 "d'abord le fichier Filmstash qui le contient.");
}
QString catalogueWithoutCovers()
{
    return QCoreApplication::translate("Export", "Ce catalogue n'a pas de dossier “Jaquettes” : il n'y a "
                                                 "pas de jaquettes à copier.");
}
QString coversAlreadyThere()
{
    return QCoreApplication::translate(
        "Export", "Le dossier “Jaquettes” est déjà en place : c'est celui du fichier Filmstash.");
}
QString coversHoldCatalogue()
{
    return QCoreApplication::translate(
        "Export",
        "Le dossier “Jaquettes” de ce dossier contient le fichier Filmstash : il n'a pas été remplacé.");
}
QString coversCopyFailed()
{
    return QCoreApplication::translate(
        "Export", "Le dossier “Jaquettes” n'a pas pu être copié ; l'ancien dossier a été laissé tel quel.");
}
QString coversPartlyCopied()
{
    return QCoreApplication::translate(
        "Export", "Des liens ou fichiers spéciaux du dossier “Jaquettes” n'ont pas été copiés.");
}

// The entries a covers copy left out, by their names inside the covers folder: the first few,
// one a line.
QString skippedNames(const QStringList& skipped)
{
    constexpr int Shown = 5;
    QStringList lines = skipped.mid(0, Shown);
    if (skipped.size() > Shown)
        lines << QStringLiteral("…");
    return lines.join(QLatin1Char('\n'));
}

// What a save dialog is handed to start in the folder, proposing the name there. A plain folder
// does that by itself; a package would have the dialog start beside it, proposing the package's
// own name, so the file inside it is handed instead.
std::optional<FileItem> fileIn(const std::optional<FileItem>& folder, const QString& name)
{
    if (!folder || !folder->isFolder())
        return std::nullopt;
    if (FileHelpers::isPlainFolder(*folder))
        return folder;
    return folder->child(name);
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The file lies in that folder under that name, letter case ignored.
bool isNamedIn(const FileItem& file, const FileItem& folder, const QString& name)
{
    const std::optional<FileItem> parent = file.parent();
    return parent && sameText(parent->url(), folder.url()) && sameText(file.name(), name);
}

} // namespace

ExportFlow::ExportFlow(QPushButton* saveButton, ResultView& view, ImportRun& import,
                       CatalogueSession& session, const Dialogs& dialogs, QWidget* window)
    : QObject(window), m_view(view), m_import(import), m_session(session), m_dialogs(dialogs),
      m_window(window)
{
    setObjectName(QStringLiteral("ExportFlow"));
    connect(saveButton, &QPushButton::clicked, this, &ExportFlow::exportPages);
}

void ExportFlow::exportPages()
{
    if (!m_import.readFirst() || !ConfirmExportOfFlaggedCatalogue(m_session.films.findings, m_dialogs))
        return;
    const QString title = Localisation::Txt_SelectDossier();
    const QString any = QStringLiteral("any");
    // The first dialog starts where the last export went; the next two where the first file
    // goes, even when that is the catalogue package.
    const std::optional<FileItem> table = m_dialogs.saveDialog(
        fileIn(m_session.exportFolder, TablePageFileName), title, any, TablePageFileName);
    if (!table)
        return;
    const std::optional<FileItem> dest = table->parent();
    if (!dest)
        return;
    const std::optional<FileItem> list =
        m_dialogs.saveDialog(fileIn(dest, ListPageFileName), title, any, ListPageFileName);
    if (!list)
        return;
    bool linksWork = isNamedIn(*table, *dest, TablePageFileName) && isNamedIn(*list, *dest, ListPageFileName);
    const std::optional<FileItem> css =
        m_dialogs.saveDialog(fileIn(dest, StyleSheetFileName), title, any, StyleSheetFileName);
    if (css)
        linksWork = linksWork && isNamedIn(*css, *dest, StyleSheetFileName);
    if (!linksWork) {
        Desktop::beep(1);
        // Broken links are rarely wanted: Enter keeps the user from writing them.
        if (m_dialogs.showMessage(Localisation::Txt_LiensMarchPas(), QString(), Localisation::Btn_Cont(),
                                  Localisation::Btn_Annuler(), QString(), Desktop::IconNote,
                                  Dialogs::EnterPresses::Cancel) != 1)
            return;
    }
    if (!makeFolders(css, *table, *list)) {
        tellCaution(Localisation::Txt_ErreurEcritFich(), ExportErrorSentence(m_writeError));
        return;
    }

    // Another export into the same folder (a script's, say) finishes first.
    ExportFolderLock folderLock;
    if (!ExportLockPrompt::acquire(folderLock, dest->path(),
                                   m_session.package ? m_session.package->path() : QString(), m_dialogs))
        return;
    if (!writeExportFiles(css, *table, *list)) {
        tellCaution(Localisation::Txt_ErreurEcritFich(), ExportErrorSentence(m_writeError));
        return;
    }
    m_session.exportFolder = dest;
    if (m_dialogs.showMessage(Localisation::Txt_CopieDossJaquet(), QString(), Localisation::Btn_Copier(),
                              Localisation::Btn_Annuler(), QString(), Desktop::IconCaution) == 1)
        copyCovers(*dest);
    // Once the window has been closed meanwhile, no file manager opens after it.
    if (!m_dialogs.state().quitting())
        Desktop::showInFileManager(*dest);
}

// A name typed into a folder that is not there yet makes that folder, as the command-line
// export and the gallery do; never before the folder is known to be a place the export may
// write to, so that nothing is made inside the catalogue's covers.
bool ExportFlow::makeFolders(const std::optional<FileItem>& css, const FileItem& table, const FileItem& list)
{
    if (!destinationsAllowed(css, table, list))
        return false;
    for (const std::optional<FileItem>& file :
         {css, std::optional<FileItem>(table), std::optional<FileItem>(list)}) {
        if (file && !MakeFolderPath(file->parent()->path(), &m_writeError))
            return false;
    }
    return true;
}

// Nothing is written inside the catalogue's covers folder, and no name chosen in a dialog may
// stand for the catalogue itself, its "DVD.plist" or its covers.
bool ExportFlow::destinationsAllowed(const std::optional<FileItem>& css, const FileItem& table,
                                     const FileItem& list)
{
    m_writeError = ExportError();
    const std::optional<FileItem>& package = m_session.package;
    for (const std::optional<FileItem>& file :
         {css, std::optional<FileItem>(table), std::optional<FileItem>(list)}) {
        if (!file || !package)
            continue;
        if (!CheckExportDestination(file->parent()->path(), package->path(), false, &m_writeError))
            return false;
        if (TouchesCatalogue(file->path(), package->path())) {
            m_writeError = ExportError::of(ExportError::ReplacesCatalogue, file->path(), package->path());
            return false;
        }
    }
    return true;
}

// The style sheet, the table page and the list page, in this order; the first failure stops
// the writing, and what was written before it stays.
bool ExportFlow::writeExportFiles(const std::optional<FileItem>& css, const FileItem& table,
                                  const FileItem& list)
{
    if (!destinationsAllowed(css, table, list))
        return false;
    // Housekeeping only: hidden files an interrupted export left; one that stays harms nothing.
    RecoverExportFolder(table.parent()->path(), nullptr, nullptr);
    if (css) {
        // A folder in the way is removed first; a file or a link there is replaced by the
        // write itself, so that a failed write leaves the older style sheet in place.
        const bool folderInTheWay = css->isFolder() && !css->isLink();
        if (folderInTheWay && holdsCatalogue(*css)) {
            m_writeError =
                ExportError::of(ExportError::ReplacesCatalogue, css->path(), m_session.package->path());
            return false;
        }
        if (folderInTheWay && removeFileOrFolder(css)) {
            // The folder that stands where the style sheet goes could not be removed.
            m_writeError = ExportError::of(ExportError::IsFolder, css->path());
            return false;
        }
        if (writePage(css, PageStyleSheet))
            return false;
    }
    return !writePage(table, PageTable) && !writePage(list, PageList);
}

// Whether removing the folder would remove the catalogue package or its covers.
bool ExportFlow::holdsCatalogue(const FileItem& folder) const
{
    return m_session.package && LiesWithin(m_session.package->path(), folder.path());
}

// A fresh copy of the catalogue's covers replaces the one in the destination once it is whole;
// the catalogue's own covers are never removed nor copied onto themselves.
void ExportFlow::copyCovers(const FileItem& dest)
{
    const std::optional<FileItem>& package = m_session.package;
    const std::optional<FileItem> source = package ? package->child(CoversFolderName) : std::nullopt;
    if (!source || !source->isFolder()) {
        if (package)
            tellCaution(catalogueWithoutCovers(), QDir::toNativeSeparators(package->path()));
        else
            tellCaution(noCatalogueChosen(), QString());
        return;
    }
    const QString destCovers = dest.path() + QLatin1Char('/') + CoversFolderName;
    if (LiesWithin(destCovers, source->path())) {
        m_dialogs.showMessage(coversAlreadyThere(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                              Desktop::IconNote);
        return;
    }
    ExportError held;
    if (LiesWithin(source->path(), destCovers) ||
        !CheckExportDestination(dest.path(), package->path(), true, &held)) {
        tellCaution(coversHoldCatalogue(), held.failed() ? ExportErrorSentence(held) : destCovers);
        return;
    }
    CoversCopyProgress progress(m_window, m_dialogs.state());
    const QString from = source->path();
    const QString to = dest.path();
    const LongJob job(m_window);
    const CoversCopyResult result =
        progress.run([&](const CopyProgressFn& report) { return CopyCoversFolder(from, to, report); });
    if (result.cancelled)
        return; // the user's choice: the older copy is as it was
    job.finished(result.ok ? tr("Pages et jaquettes exportées") : tr("La copie des jaquettes a échoué"),
                 QDir::toNativeSeparators(to));
    if (!result.ok)
        tellCaution(coversCopyFailed(), ExportErrorSentence(result.error));
    else if (!result.skipped.isEmpty())
        m_dialogs.showMessage(coversPartlyCopied(), skippedNames(result.skipped), Localisation::Btn_Ok(),
                              QString(), QString(), Desktop::IconNote);
}

bool ExportFlow::writePage(const std::optional<FileItem>& target, qint16 kind)
{
    if (!target) {
        m_writeError = ExportError::system(QString(), ENOENT);
        return true;
    }
    ExportError error;
    if (WriteTextFile(target->path(), m_view.page(kind), &error))
        return false;
    m_writeError = error;
    return true;
}

bool ExportFlow::removeFileOrFolder(const std::optional<FileItem>& item)
{
    if (!item)
        return true;
    bool failed = false;
    if (item->isFolder() && !item->isLink()) {
        const QFileInfoList entries =
            QDir(item->path())
                .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // The last entry first, as the folder shrinks.
        for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
            const FileItem child(entry->absoluteFilePath());
            if (child.isFolder() && !child.isLink()) {
                if (!failed)
                    failed = removeFileOrFolder(child);
            } else if (!QFile::remove(child.path()) || child.exists()) {
                failed = true;
            }
            QThread::yieldCurrentThread();
        }
    }
    const bool removed =
        item->isFolder() && !item->isLink() ? QDir().rmdir(item->path()) : QFile::remove(item->path());
    return failed || !removed || item->exists();
}

qint16 ExportFlow::tellCaution(const QString& message, const QString& explanation) const
{
    Desktop::beep(1);
    return m_dialogs.showMessage(message, explanation, Localisation::Btn_Ok(), QString(), QString(),
                                 Desktop::IconCaution);
}
