// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/app/App.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The window tests run under the program's own application object, on an offscreen screen of
// 1920 x 1080 (so saved window places fit on it), with a home folder of their own so that the
// user's configuration is never read or written.
inline void prepareAppTestEnvironment(const QString& home)
{
    const QString screens = home + QStringLiteral("/screens.json");
    QFile json(screens);
    if (json.open(QIODevice::WriteOnly))
        json.write(R"({"screens": [{"name": "Screen1", "x": 0, "y": 0, "width": 1920, "height": 1080,
                       "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    json.close();
    qputenv("HOME", QFile::encodeName(home));
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens));
    QStandardPaths::setTestModeEnabled(true);
}

// The program's application object, which the window tests run under.
inline App& testApp()
{
    return *static_cast<App*>(QCoreApplication::instance());
}

// The user's configuration folder as the program sees it during the tests.
inline QString testConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

#define FILMSTASH_APP_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QTemporaryDir home;                                                                                  \
        prepareAppTestEnvironment(home.path());                                                              \
        App app(argc, argv);                                                                                 \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
