// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../AppTestMain.h"
#include "ScriptedDialogHost.h"
#include "TestFiles.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/window/MainWindow.h"

#include <QDesktopServices>
#include <QPushButton>
#include <QTest>

// The window of a flow test: started as the program starts (with preferences, so without the
// first-run notes), then driven through its buttons as a user would.

inline MainWindow* startWindowForFlows()
{
    if (!QDir().mkpath(testConfigFolder()) ||
        !writeFile(testConfigFolder() + QStringLiteral("/FilmstashHTML Prefs.txt"),
                   "Nom Titre Page :@: Mes films\n"))
        return nullptr;
    testApp().StartUp();
    return testApp().mainWindow();
}

// Chooses the package with the open button and waits for the end of the import, its message
// answered; the host's record is cleared for what the test does next.
inline void importThroughOpenButton(MainWindow& window, ScriptedDialogHost& host, const QString& package)
{
    host.answerFile(FileItem(package));
    host.answerBox(1);
    QTest::mouseClick(controlsOf(&window).PushBtnOuvFich, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(testApp().programState().idle(), 10000);
    host.events.clear();
    host.boxes.clear();
}

// Ends the window and the host, with nothing of them left for the next test.
inline void endWindowForFlows(MainWindow*& window, ScriptedDialogHost*& host)
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    delete window;
    window = nullptr;
    delete host;
    host = nullptr;
    QCoreApplication::sendPostedEvents();
    testApp().programState().holdIdle(true);
}
