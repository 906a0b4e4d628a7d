// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class Dialogs;
class QWidget;

// F1: the program's help, the README's "Using the program" section installed with it, opened
// in the browser.
class HelpPage : public QObject
{
    Q_OBJECT

public:
    // Gives the window its F1 key.
    HelpPage(QWidget* window, const Dialogs& dialogs);

    // Where the page lies: beside the program's folder (a relocated installation, the build
    // tree), else where the installation put it. Empty when neither exists.
    static QString location();

    // Opens the page, or says where it was looked for.
    void showPage() const;

private:
    const Dialogs& m_dialogs;
};
