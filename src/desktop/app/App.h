// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

class QMenuBar;

// The application object. It starts the program, holds the handlers of the menu commands and
// makes the window follow the busy flag Fncts::DrapMenu.
class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    // The application object, or none when the running application is not an App.
    static App* instance();

    // The short version text the window shows, "v.1.0.0".
    static QString ShortVersion();

    // Builds the menu bar, opens the application and creates the one window, which loads the
    // preferences and shows itself. The event loop follows; once it runs, the catalogue named
    // on the command line, if any, is read.
    void StartUp(const QString& catalogue = QString());

    // The application's Open event: the program's text encoding.
    void Open();
    // Brings the enabled state of the menu items up to date.
    void EnableMenuItems();
    bool _FichierPrefs_Action();
    bool _FichierQuitter_Action();
    bool _FichierFermer_Action();
    // Makes the window's controls and the menus follow Fncts::DrapMenu; callers set the flag
    // first.
    static void EnableMenuBoutons();

    // Connects the menu commands of the bar to their handlers.
    void attachMenuHandlers(QMenuBar* bar);

    // Whether a quit of the application is under way; the window is then told so when asked
    // whether it may close.
    bool quitting() const { return m_quitting; }

    // Becomes true at the first close of the window, which saves the preferences and quits;
    // it keeps that from running twice.
    static inline bool DrapOkQuit = false;

protected:
    bool event(QEvent* event) override;

private:
    bool m_quitting = false;
};
