// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/WinMain.h"

#include "core/common/FileHelpers.h"
#include "core/common/Localisation.h"
#include "core/export/ExportFiles.h"
#include "core/prefs/PrefsFormat.h"
#include "desktop/dialogs/Fncts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace
{

#ifdef Q_OS_WIN
const QString LineEnd = QStringLiteral("\r\n");
#else
const QString LineEnd = QStringLiteral("\n");
#endif

void reportFailure(const QString& what)
{
    Fncts::BeepNbT(3);
    Fncts::Alert(QStringLiteral("Error ! Please contact the authors.") + LineEnd + what);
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

bool readText(const FileItem& file, QString& text)
{
    QFile input(file.path());
    if (!input.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return false;
    QStringDecoder decoder(Fncts::DefAppEncod);
    text = decoder.decode(bytes);
    return true;
}

} // namespace

// Loads the preferences file into the window. True on a first run (no file yet) and when the
// file could not be read, so that the start-up notes follow.
bool WinMain::PrefsCharger()
{
    const std::optional<FileItem> file = DossierPref ? DossierPref->child(Prefs::FileName) : std::nullopt;
    const QString failure = QStringLiteral("PrefsCharger, problem while reading file!");
    if (!file) {
        reportFailure(failure);
        return true;
    }
    Prefs::Geometry geometry;
    bool firstRun = true;
    if (file->exists()) {
        QString text;
        if (!readText(*file, text)) {
            reportFailure(failure);
            return true;
        }
        const Prefs::Values values = Prefs::parse(Prefs::splitLines(text));
        if (values.catalogue)
            FichFilmstash = Fncts::ItemFromSavedPath(*values.catalogue, false);
        if (values.exportFolder)
            DossierExport = Fncts::ItemFromSavedPath(*values.exportFolder, false);
        if (values.title)
            TextFieldTitre->setText(*values.title);
        if (values.searchPrefix)
            TextFieldRech->setText(*values.searchPrefix);
        if (values.replacement)
            TextFieldRempl->setText(*values.replacement);
        geometry = values.geometry;
        firstRun = false;
    }
    // A saved place off today's screens is moved onto one; only a file without a usable size
    // leaves the window at the platform's placement and its design size.
    if (const std::optional<QRect> place =
            Prefs::placeOnScreens(geometry, minimumSize(), screenAreas(), expectedFrame(this)))
        setGeometry(*place);
    return firstRun;
}

// Writes the preferences file.
void WinMain::PrefsSauver()
{
    if (!Fncts::PasNil_Existe_Alias(DossierPref, true))
        return;
    const std::optional<FileItem> file = DossierPref->child(Prefs::FileName);
    if (!file) {
        reportSaveFailure(DossierPref->path(), ExportError());
        return;
    }

    Prefs::Values values;
    // A maximised or full-screen window is remembered at its normal place and size.
    const QRect g = (isMaximized() || isFullScreen()) ? normalGeometry() : geometry();
    values.geometry = {toInt16(g.x()), toInt16(g.y()), toInt16(g.width()), toInt16(g.height())};
    // Ordinary paths, which keep every name as it is, ":" included.
    values.catalogue =
        Fncts::PasNil_Existe_Alias(FichFilmstash, false) ? Fncts::SavedPath_f(*FichFilmstash) : QString();
    if (DossierExport && DossierExport->isFolder())
        values.exportFolder = Fncts::SavedPath_f(*DossierExport);
    values.title = TextFieldTitre->text();
    values.searchPrefix = TextFieldRech->text();
    values.replacement = TextFieldRempl->text();

    QStringEncoder encoder(Fncts::DefAppEncod);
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
void WinMain::reportSaveFailure(const QString& path, const ExportError& error)
{
    if (PrefsEchecDit)
        return;
    PrefsEchecDit = true;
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
    Fncts::BeepNbT(3);
    Fncts::MyDialogBox(message, QString(), Localisation::Btn_Ok(), QString(), QString(), Fncts::IconCaution);
}
