// SPDX-License-Identifier: GPL-3.0-or-later
// Dropping a catalogue onto the window.

#include "desktop/window/CatalogueDrop.h"

#include "core/common/FileHelpers.h"
#include "core/common/Localisation.h"
#include "core/common/StartArguments.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/ProgramState.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

// Parented to the window, so it lives as long as the window does. Only the children that exist now
// get the filter; a control made later is not watched.
CatalogueDrop::CatalogueDrop(QWidget& window, const Dialogs& dialogs)
    : QObject(&window), m_window(window), m_dialogs(dialogs)
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // A scrolling control takes its drops in its viewport.
        if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
            area->viewport()->installEventFilter(this);
        control->installEventFilter(this);
    }
}

// Keeps only URLs that name local files, so a drag of web addresses alone gives an empty list.
QStringList CatalogueDrop::filesOf(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    return files;
}

QString CatalogueDrop::packageOf(const QMimeData* data)
{
    const QStringList files = filesOf(data);
    // Checking both counts refuses a drag of one local file together with a web address, which the
    // file count alone would let through.
    if (files.size() != 1 || data->urls().size() != 1)
        return QString();
    const QString package = StartArguments::packageFor(files.constFirst());
    const QFileInfo info(package);
    // A package by its name, or any folder that holds a catalogue.
    if (!info.isDir())
        return QString();
    if (FileHelpers::isPackage(FileItem(package)) ||
        QFileInfo(package + QStringLiteral("/DVD.plist")).isFile())
        return package;
    return QString();
}

bool CatalogueDrop::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // A QDragEnterEvent is a QDragMoveEvent, so the cast holds for both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (filesOf(drag->mimeData()).isEmpty())
            return false; // text for the field under the pointer
        // Files are the window's, never a field's text; while an import runs they are not taken.
        if (!m_dialogs.state().idle()) {
            // Ignoring the drag shows it as refused. Returning true still keeps the files from
            // reaching the field under the pointer.
            drag->ignore();
            return true;
        }
        // Asks for a copy, so the source leaves its files where they are.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = filesOf(drop->mimeData());
        if (files.isEmpty())
            return false;
        if (!m_dialogs.state().idle()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // Worked out now, while the drop's data still exists. The queued call captures the path
        // and the file list by value.
        const QString package = packageOf(drop->mimeData());
        // The drag's source waits for the drop to end: the reading, or the refusal, comes once
        // it has.
        QMetaObject::invokeMethod(
            this,
            [this, package, files] {
                // An empty package means the drop was not one catalogue: several files, one file
                // of another kind, or a folder that does not pass the package test.
                if (package.isEmpty())
                    refuse(files);
                else
                    emit catalogueDropped(FileItem(package));
            },
            Qt::QueuedConnection);
        return true;
    }
    default:
        // Every other event goes on to the watched control untouched.
        return QObject::eventFilter(watched, event);
    }
}

void CatalogueDrop::refuse(const QStringList& files) const
{
    // Paths are shown with the platform's separators, which are backslashes on Windows.
    QStringList shown;
    for (const QString& file : files)
        shown << QDir::toNativeSeparators(file);
    // With one file, its path goes into the sentence and there are no details. With several, the
    // sentence gives their count and the details list each path on its own line.
    const QString message =
        files.size() == 1
            ? tr("« %1 » n'est pas un catalogue : choisissez le paquet Filmstash.fsdb ou son DVD.plist")
                  .arg(shown.constFirst())
            : tr("%1 fichiers ont été déposés : déposez un seul catalogue, le paquet Filmstash.fsdb ou "
                 "son DVD.plist")
                  .arg(files.size());
    Desktop::beep(1);
    m_dialogs.showMessage(message, files.size() == 1 ? QString() : shown.join(QLatin1Char('\n')),
                          Localisation::Btn_Ok(), QString(), QString(), Desktop::IconCaution);
}
