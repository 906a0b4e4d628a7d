// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dialogs/ProgramState.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>

class QMenuBar;
class MainWindow;

// The application object. It starts the program, owns the program's state, the menu bar's
// commands of its own and the one window, and makes the menus follow the busy state.
class App : public QApplication
{
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    // Builds the menu bar, opens the application and creates the one window, which loads the
    // preferences and shows itself. The event loop follows; once it runs, the catalogue named
    // on the command line, if any, is read.
    void StartUp(const QString& catalogue = QString());

    ProgramState& programState() { return m_state; }
    // The window, none before the start and once it has gone.
    MainWindow* window() const;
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

    ProgramState m_state;
    QPointer<QMenuBar> m_menuBar;
    QPointer<MainWindow> m_window;
};
