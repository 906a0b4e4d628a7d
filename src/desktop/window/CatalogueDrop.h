// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/FileItem.h"

#include <QObject>
#include <QString>
#include <QStringList>

class Dialogs;
class QMimeData;
class QWidget;

// Reading a catalogue dropped onto the window: a package "Filmstash.fsdb", or the "DVD.plist"
// inside one, dragged from the file manager. Files dropped anywhere on the window, its text
// fields and result area included, come here and never become text in a field: a catalogue is
// read, anything else is refused with a sentence naming it. Drops of plain text (or of web
// addresses) go on to the fields as before. While an import runs no file drop is taken.
class CatalogueDrop : public QObject
{
    Q_OBJECT

public:
    // Watches the window and every control of it that takes drops.
    CatalogueDrop(QWidget& window, const Dialogs& dialogs);

    // The package a drag carries, or an empty text when it carries none (or more than one file).
    static QString packageOf(const QMimeData* data);
    // The local files a drag carries; none for text or web addresses.
    static QStringList filesOf(const QMimeData* data);

signals:
    // A catalogue was dropped, once the drop has ended.
    void catalogueDropped(const FileItem& package);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse(const QStringList& files) const;

    QWidget& m_window;
    const Dialogs& m_dialogs;
};
