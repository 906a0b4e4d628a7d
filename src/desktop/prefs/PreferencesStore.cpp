// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/prefs/PreferencesStore.h"

#include "core/common/FileHelpers.h"
#include "core/common/Localisation.h"
#include "core/export/ExportFiles.h"
#include "core/prefs/PrefsFormat.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/FailureText.h"

#include "desktop/import/CatalogueSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <limits>
#include <sys/stat.h>

namespace
{

#ifdef Q_OS_WIN
const QString LineEnd = QStringLiteral("\r\n");
#else
const QString LineEnd = QStringLiteral("\n");
#endif

void reportFailure(const QString& what)
{
    Desktop::beep(3);
    Desktop::alert(QStringLiteral("Error ! Please contact the authors.") + LineEnd + what);
}

// What each connected screen leaves to windows, the primary screen first.
QList<QRect> screenAreas()
{
    QList<QRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    return areas;
}

// The room the window manager's frame takes around the window: as it is once the window has been
// shown, and before that a title bar's height above it, as most desktops draw it.
QMargins expectedFrame(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect inside = window->geometry();
    const QMargins shown(inside.left() - frame.left(), inside.top() - frame.top(),
                         frame.right() - inside.right(), frame.bottom() - inside.bottom());
    if (window->isVisible() && !shown.isNull())
        return shown;
    return QMargins(0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
}

qint16 toInt16(int n)
{
    return qint16(std::clamp<int>(n, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

// Makes the folder and those above it that are missing; on failure, the system's error number.
int makeFolder(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return 0;
    if (info.exists() || info.isSymLink())
        return EEXIST;
    const QString parent = info.absolutePath();
    if (parent != info.absoluteFilePath()) {
        if (const int failure = makeFolder(parent))
            return failure == EEXIST ? ENOTDIR : failure; // a file where a folder above must be
    }
    if (::mkdir(QFile::encodeName(info.absoluteFilePath()).constData(), 0700) != 0 && errno != EEXIST)
        return errno;
    return QFileInfo(path).isDir() ? 0 : EEXIST;
}

bool readText(const FileItem& file, QString& text)
{
    QFile input(file.path());
    if (!input.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return false;
    QStringDecoder decoder(Desktop::TextEncoding);
    text = decoder.decode(bytes);
    return true;
}

} // namespace

// The design size is taller than small screens (1024 x 600): there the window is fitted as a
// saved place is, rather than left to open with its footer off the screen.
std::optional<QRect> PreferencesStore::firstPlace(const QSize& size, const QSize& minimum,
                                                  const QList<QRect>& areas, const QMargins& frame)
{
    if (areas.isEmpty())
        return std::nullopt;
    const QRect area = areas.first();
    QRect framed = QRect(QPoint(0, 0), size).marginsAdded(frame);
    if (framed.width() <= area.width() && framed.height() <= area.height())
        return std::nullopt;
    framed.moveCenter(area.center());
    // Where the room is smaller than the window, its top left corner comes first.
    framed.moveTopLeft(QPoint(std::max(framed.left(), area.left()), std::max(framed.top(), area.top())));
    const QRect inside = framed.marginsRemoved(frame);
    const Prefs::Geometry centred{toInt16(inside.x()), toInt16(inside.y()), toInt16(inside.width()),
                                  toInt16(inside.height())};
    return Prefs::placeOnScreens(centred, minimum, {area}, frame);
}

PreferencesStore::PreferencesStore(QWidget* window, const PageFields& fields, CatalogueSession& session,
                                   const Dialogs& dialogs)
    : QObject(window), m_window(window), m_fields(fields), m_session(session), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("PreferencesStore"));
}

// The user's configuration folder, made when missing as Linux programs do (a new account may
// have none yet). When it cannot be had (a home folder that is missing or read-only), the
// settings live in memory for the run: nothing is ever written beside the program, where no
// package owns it.
bool PreferencesStore::openFolder()
{
    m_folder.reset();
    m_folderFailure.clear();
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    const int failure = makeFolder(config);
    if (failure == 0 && FileHelpers::isUsable(FileItem(config), true)) {
        m_folder = FileItem(config);
        return true;
    }
    const QString reason = failure == EEXIST ? QCoreApplication::translate("Prefs", "ce n'est pas un dossier")
                                             : FailureText::SystemReason(failure ? failure : ENOENT);
    m_folderFailure = FailureText::AtPath(config, reason);
    return false;
}

void PreferencesStore::tellMissingFolder()
{
    if (m_folderFailure.isEmpty() || m_folderFailureTold)
        return;
    m_folderFailureTold = true;
    Desktop::beep(1);
    m_dialogs.showMessage(
        QCoreApplication::translate("Prefs", "Le dossier des réglages n'a pas pu être créé : les réglages "
                                             "de cette session ne seront pas enregistrés."),
        m_folderFailure, Localisation::Btn_Ok(), QString(), QString(), Desktop::IconCaution);
}

bool PreferencesStore::load()
{
    const std::optional<FileItem> file = m_folder ? m_folder->child(Prefs::FileName) : std::nullopt;
    const QString failure = QStringLiteral("PrefsCharger, problem while reading file!");
    Prefs::Geometry geometry;
    // Without a folder the defaults stand; the notes of a first run would come at every start.
    bool firstRun = m_folder.has_value();
    if (file && file->exists()) {
        QString text;
        if (!readText(*file, text)) {
            reportFailure(failure);
            return true;
        }
        const Prefs::Values values = Prefs::parse(Prefs::splitLines(text));
        if (values.catalogue)
            m_session.package = FileHelpers::itemFromSavedPath(*values.catalogue, false);
        if (values.exportFolder)
            m_session.exportFolder = FileHelpers::itemFromSavedPath(*values.exportFolder, false);
        m_session.recentCatalogues.clear();
        for (const QString& recent : values.recentCatalogues)
            if (const std::optional<FileItem> item = FileHelpers::itemFromSavedPath(recent, false))
                m_session.recentCatalogues.append(*item);
        if (values.galleryFolder)
            m_session.galleryFolder = FileHelpers::itemFromSavedPath(*values.galleryFolder, false);
        if (values.title)
            m_fields.title->setText(*values.title);
        if (values.searchPrefix)
            m_fields.searchPrefix->setText(*values.searchPrefix);
        if (values.replacement)
            m_fields.replacement->setText(*values.replacement);
        geometry = values.geometry;
        firstRun = false;
    }
    // A saved place off today's screens is moved onto one.
    const QList<QRect> areas = screenAreas();
    const QMargins frame = expectedFrame(m_window);
    std::optional<QRect> place = Prefs::placeOnScreens(geometry, m_window->minimumSize(), areas, frame);
    if (!place)
        place = firstPlace(m_window->size(), m_window->minimumSize(), areas, frame);
    if (place)
        m_window->setGeometry(*place);
    return firstRun;
}

void PreferencesStore::save()
{
    if (!FileHelpers::isUsable(m_folder, true))
        return;
    const std::optional<FileItem> file = m_folder->child(Prefs::FileName);
    if (!file) {
        reportSaveFailure(m_folder->path(), ExportError());
        return;
    }

    Prefs::Values values;
    // A maximised or full-screen window is remembered at its normal place and size.
    const QRect g = (m_window->isMaximized() || m_window->isFullScreen()) ? m_window->normalGeometry()
                                                                          : m_window->geometry();
    values.geometry = {toInt16(g.x()), toInt16(g.y()), toInt16(g.width()), toInt16(g.height())};
    // Ordinary paths, which keep every name as it is, ":" included.
    values.catalogue = FileHelpers::isUsable(m_session.package, false)
                           ? FileHelpers::savedPath(*m_session.package)
                           : QString();
    if (m_session.exportFolder && m_session.exportFolder->isFolder())
        values.exportFolder = FileHelpers::savedPath(*m_session.exportFolder);
    if (m_session.galleryFolder && m_session.galleryFolder->isFolder())
        values.galleryFolder = FileHelpers::savedPath(*m_session.galleryFolder);
    for (const FileItem& recent : m_session.recentCatalogues)
        values.recentCatalogues.append(FileHelpers::savedPath(recent));
    values.title = m_fields.title->text();
    values.searchPrefix = m_fields.searchPrefix->text();
    values.replacement = m_fields.replacement->text();

    QStringEncoder encoder(Desktop::TextEncoding);
    const QByteArray bytes = encoder.encode(Prefs::format(values, LineEnd));
    // Written beside the file and put in its place only once whole and on the disk, so a failed
    // write leaves the previous preferences as they were.
    ExportError error;
    if (!WriteBytesFile(file->path(), bytes, &error))
        reportSaveFailure(file->path(), error);
}

// A configuration folder the user cannot write to is the user's to mend, not a fault of the
// program: it is told in the user's language, with the place and the system's reason, and only
// once in a run.
void PreferencesStore::reportSaveFailure(const QString& path, const ExportError& error)
{
    if (m_saveFailureTold)
        return;
    m_saveFailureTold = true;
    QString reason;
    if (error.kind == ExportError::System)
        reason = error.reason;
    else if (error.kind == ExportError::IsFolder)
        reason = QCoreApplication::translate("Prefs", "un dossier porte ce nom");
    else if (error.failed())
        reason = QCoreApplication::translate("Prefs", "le fichier n'a pas été écrit en entier");
    const QString shown = QDir::toNativeSeparators(path);
    const QString message =
        reason.isEmpty()
            ? QCoreApplication::translate("Prefs", "Les réglages n'ont pas pu être enregistrés dans « %1 ».")
                  .arg(shown)
            : QCoreApplication::translate("Prefs",
                                          "Les réglages n'ont pas pu être enregistrés dans « %1 » : %2.")
                  .arg(shown, reason);
    Desktop::beep(3);
    m_dialogs.showMessage(message, QString(), Localisation::Btn_Ok(), QString(), QString(),
                          Desktop::IconCaution);
}
