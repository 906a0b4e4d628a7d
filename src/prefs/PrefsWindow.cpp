// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/WinMain.h"

#include "common/FileHelpers.h"
#include "dialogs/Fncts.h"
#include "prefs/PrefsFormat.h"

#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSaveFile>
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
            FichFilmstash = Fncts::GetFitemAbsPath(*values.catalogue, false);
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

// Writes the preferences file. The new text replaces the old file only once it is wholly
// written, so a failed write leaves the previous preferences as they were.
void WinMain::PrefsSauver()
{
    if (!Fncts::PasNil_Existe_Alias(DossierPref, true))
        return;
    const std::optional<FileItem> file = DossierPref->child(Prefs::FileName);
    const QString failure = QStringLiteral("PrefsSauver, problem while writing file!");
    if (!file) {
        reportFailure(failure);
        return;
    }

    Prefs::Values values;
    // A maximised or full-screen window is remembered at its normal place and size.
    const QRect g = (isMaximized() || isFullScreen()) ? normalGeometry() : geometry();
    values.geometry = {toInt16(g.x()), toInt16(g.y()), toInt16(g.width()), toInt16(g.height())};
    QString catalogue;
    if (Fncts::PasNil_Existe_Alias(FichFilmstash, false)) {
        catalogue = Fncts::AbsPath_f(*FichFilmstash);
        if (catalogue.endsWith(QLatin1Char(':')))
            catalogue.chop(1);
    }
    values.catalogue = catalogue;
    values.title = TextFieldTitre->text();
    values.searchPrefix = TextFieldRech->text();
    values.replacement = TextFieldRempl->text();

    QStringEncoder encoder(Fncts::DefAppEncod);
    const QByteArray bytes = encoder.encode(Prefs::format(values, LineEnd));
    // The explicit flush matters: commit() does not notice when the last buffered bytes fail to
    // reach the disk and would put a cut-off file in place of the good one. Without a commit the
    // temporary file is dropped and the previous preferences stay.
    QSaveFile output(file->path());
    if (!output.open(QIODevice::WriteOnly) || output.write(bytes) != bytes.size() || !output.flush() ||
        !output.commit())
        reportFailure(failure);
}
