// SPDX-License-Identifier: GPL-3.0-or-later
// Writes down where the window's controls sit and which fonts they use, and optionally a picture
// of the window, so that two builds or two desktop fonts can be compared:
//   window_geometry [--points N] [--style NAME] [--picture FILE.png]
// Each line: object name, x, y, width, height (in the window's content), the font's pixel
// height, and the control's size hint.

#include "desktop/app/App.h"
#include "desktop/window/MainWindow.h"

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace
{

const char* const ControlNames[] = {
    "PushBtnOuvFich",    "TextFieldFich",   "TextAreaResult",    "LabelInfo",       "PushBtnPressPap",
    "ProgWheelMoul",     "PushBtnSauv",     "TextFieldTitre",    "PopupMenuTextTL", "PushBtnRafraich",
    "StaticTextVersion", "StaticTextBuild", "StaticTextNomProg", "CanCinetrove",    "LabelTitre",
    "TextFieldRech",     "LabelRech",       "TextFieldRempl",
};

QString option(const QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 ? arguments.value(at + 1) : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    QStandardPaths::setTestModeEnabled(true);
    App app(argc, argv);
    const QStringList arguments = app.arguments();
    if (const QString style = option(arguments, QStringLiteral("--style")); !style.isEmpty())
        QApplication::setStyle(QStyleFactory::create(style));
    if (const int points = option(arguments, QStringLiteral("--points")).toInt(); points > 0) {
        QFont font = QApplication::font();
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    // A later start, so that no first-run notes stand in front of the window.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config);
    QFile prefs(config + QStringLiteral("/FilmstashHTML Prefs.txt"));
    if (!prefs.open(QIODevice::WriteOnly))
        return 1;
    prefs.close();
    app.StartUp();
    MainWindow* window = app.mainWindow();
    if (!window)
        return 1;
    const QString picture = option(arguments, QStringLiteral("--picture"));
    QTimer::singleShot(300, &app, [&] {
        std::printf("font %s %d px, style %s\n", qPrintable(QApplication::font().family()),
                    QFontInfo(QApplication::font()).pixelSize(), qPrintable(QApplication::style()->name()));
        for (const char* name : ControlNames) {
            const auto* control = window->findChild<QWidget*>(QLatin1String(name));
            if (!control)
                continue;
            const QRect place(control->mapTo(window->centralWidget(), QPoint(0, 0)), control->size());
            std::printf("%-18s %4d %4d %4d %4d  font %2d px  hint %dx%d\n", name, place.x(), place.y(),
                        place.width(), place.height(), QFontInfo(control->font()).pixelSize(),
                        control->sizeHint().width(), control->sizeHint().height());
        }
        if (!picture.isEmpty())
            window->grab().save(picture);
        app.quit();
    });
    return app.exec();
}
