// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../AppTestMain.h"
#include "ScriptedDialogHost.h"
#include "desktop/window/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <memory>

// The main window after its start, as a later start opens it (the preferences file exists), for
// the tests of its controls and their layout; any dialog of the start fails the test.
inline std::unique_ptr<MainWindow> openedMainWindow()
{
    ScriptedDialogHost host;
    auto window = std::make_unique<MainWindow>(testApp().programState());
    window->openAtStart();
    if (!host.events.isEmpty())
        QTest::qFail(
            qPrintable(QStringLiteral("the window's Open put up ") + host.events.join(QStringLiteral(", "))),
            __FILE__, __LINE__);
    return window;
}

// One of the window's controls by its object name.
inline QWidget* windowControl(MainWindow& window, const QString& name)
{
    return window.centralWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

// An existing preferences file, empty: the window opens without the first-run notes.
inline bool createEmptyPreferencesFile()
{
    QFile prefs(testConfigFolder() + QStringLiteral("/FilmstashHTML Prefs.txt"));
    return QDir().mkpath(testConfigFolder()) && prefs.open(QIODevice::WriteOnly);
}
