// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/app/App.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/LogoCanvas.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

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

// The window's controls, found by their object names, as a screen reader or a test tool finds
// them; the fields bear those names.
struct WindowControlsByName {
    QPushButton* PushBtnOuvFich;
    QLineEdit* TextFieldFich;
    QPlainTextEdit* TextAreaResult;
    QLabel* LabelInfo;
    QPushButton* PushBtnPressPap;
    BusyWheel* ProgWheelMoul;
    QPushButton* PushBtnSauv;
    QLineEdit* TextFieldTitre;
    QComboBox* PopupMenuTextTL;
    QPushButton* PushBtnRafraich;
    QLabel* StaticTextVersion;
    QLabel* StaticTextBuild;
    QLabel* StaticTextNomProg;
    LogoCanvas* CanCinetrove;
    QLabel* LabelTitre;
    QLineEdit* TextFieldRech;
    QLabel* LabelRech;
    QLineEdit* TextFieldRempl;
};

template <class Control> Control* namedControl(const QWidget* window, const char* name)
{
    return window->findChild<Control*>(QLatin1String(name));
}

inline WindowControlsByName controlsOf(const QWidget* window)
{
    return {
        namedControl<QPushButton>(window, "PushBtnOuvFich"),
        namedControl<QLineEdit>(window, "TextFieldFich"),
        namedControl<QPlainTextEdit>(window, "TextAreaResult"),
        namedControl<QLabel>(window, "LabelInfo"),
        namedControl<QPushButton>(window, "PushBtnPressPap"),
        namedControl<BusyWheel>(window, "ProgWheelMoul"),
        namedControl<QPushButton>(window, "PushBtnSauv"),
        namedControl<QLineEdit>(window, "TextFieldTitre"),
        namedControl<QComboBox>(window, "PopupMenuTextTL"),
        namedControl<QPushButton>(window, "PushBtnRafraich"),
        namedControl<QLabel>(window, "StaticTextVersion"),
        namedControl<QLabel>(window, "StaticTextBuild"),
        namedControl<QLabel>(window, "StaticTextNomProg"),
        namedControl<LogoCanvas>(window, "CanCinetrove"),
        namedControl<QLabel>(window, "LabelTitre"),
        namedControl<QLineEdit>(window, "TextFieldRech"),
        namedControl<QLabel>(window, "LabelRech"),
        namedControl<QLineEdit>(window, "TextFieldRempl"),
    };
}

template <class Window> WindowControlsByName controlsOf(const std::unique_ptr<Window>& window)
{
    return controlsOf(window.get());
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
