// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dialogs/ProgramState.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>

class QMenuBar;
class MainWindow;
class QuitSignals;
class SingleInstance;
class QMenu;

// The application object. It starts the program, owns the program's state, the menu bar's
// commands of its own and the one window, and makes the menus follow the busy state.
class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    // One window for the session: when another start holds it, hands the catalogue named on the
    // command line to it and answers true: this start then ends. Otherwise this start becomes
    // the one window.
    bool handOverToRunningWindow(const QString& catalogue);

    // Builds the menu bar, opens the application and creates the one window, which loads the
    // preferences and shows itself. The event loop follows; once it runs, the catalogue named
    // on the command line, if any, is read.
    void StartUp(const QString& catalogue = QString());

    ProgramState& programState() { return m_state; }
    // The window, none before the start and once it has gone.
    MainWindow* mainWindow() const;
    QMenuBar* menus() const { return m_menuBar; }

    // The menu commands that are the application's. A handler that answers false leaves the
    // command to the toolkit.
    bool preferencesCommand();
    bool quitCommand();
    bool closeCommand();

private:
    // Connects the application's commands of the bar to their handlers.
    void attachMenuHandlers(QMenuBar* bar);
    // Brings the enabled state of the menu items up to date.
    void updateMenus();
    // A signal asking the program to end ends it as Quit does, without the question about a
    // run under way: nobody may be there to answer it.
    void quitOnSignal();
    // Lists the catalogues read last in the Open Recent menu, each reading its catalogue.
    void fillRecentMenu(QMenu* menu);
    // A catalogue handed over by a later start, or none: the window comes to the front.
    void openFromOutside(const QString& catalogue);

    ProgramState m_state;
    QPointer<QMenuBar> m_menuBar;
    QPointer<MainWindow> m_window;
    QuitSignals* m_quitSignals = nullptr;
    SingleInstance* m_instance = nullptr;
};
