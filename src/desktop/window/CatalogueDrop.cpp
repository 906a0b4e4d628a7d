// SPDX-License-Identifier: GPL-3.0-or-later
// Dropping a catalogue onto the window.

#include "desktop/window/CatalogueDrop.h"

#include "core/common/FileHelpers.h"
#include "core/common/StartArguments.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/ProgramState.h"

#include "desktop/window/MainWindow.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

CatalogueDrop::CatalogueDrop(MainWindow& window, const ProgramState& state)
    : QObject(&window), m_window(window), m_state(state)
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

QString CatalogueDrop::packageOf(const QMimeData* data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return QString();
    const QString package = StartArguments::packageFor(data->urls().first().toLocalFile());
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
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!m_state.idle() || packageOf(drag->mimeData()).isEmpty())
            return false;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString package = packageOf(drop->mimeData());
        if (!m_state.idle() || package.isEmpty())
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The drag's source waits for the drop to end: the reading starts once it has.
        QMetaObject::invokeMethod(
            &m_window, [window = &m_window, package] { window->openCatalogue(FileItem(package)); },
            Qt::QueuedConnection);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
