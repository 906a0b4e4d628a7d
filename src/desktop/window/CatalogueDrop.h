// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class ProgramState;
class QMimeData;

class MainWindow;

// Reading a catalogue dropped onto the window: a package "Filmstash.fsdb", or the "DVD.plist"
// inside one, dragged from the file manager. The window's text fields and result area would
// otherwise take a dropped file as text, so the drop is caught on them too; other drops go on
// to them as before. While an import runs no drop is taken.
class CatalogueDrop : public QObject
{
    Q_OBJECT

public:
    // Watches the window and every control of it that takes drops, while the program is idle.
    CatalogueDrop(MainWindow& window, const ProgramState& state);

    // The package a drag carries, or an empty text when it carries none (or more than one file).
    static QString packageOf(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& m_window;
    const ProgramState& m_state;
};
