// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

struct WindowControls;

// Reaching the window from the keyboard: the underlined letters of the menus, buttons and
// labels (all different, in the user's language), the labels' fields, and the refresh button's
// key, which has a symbol for its caption.
namespace KeyboardAccess
{

struct Captions {
    QString menuFile, menuEdit, menuHelp;
    QString open, stop, save, copy, title, search;
    // Alt with this letter presses the refresh button.
    QChar refreshKey;
};

// The captions in the running language, with their underlined letters.
Captions captions();

// The open button's caption: open while idle, stop while an import runs.
QString openButtonCaption(bool idle);

// Gives the window's buttons and labels their underlined letters, the labels their fields and
// the refresh button its key.
void apply(const WindowControls& controls);

} // namespace KeyboardAccess
