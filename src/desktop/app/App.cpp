// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/App.h"

#include "core/common/Localisation.h"
#include "core/common/StartArguments.h"
#include "desktop/app/MenuBar1.h"
#include "desktop/dialogs/Fncts.h"
#include "desktop/window/WinMain.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTimer>
#include <QTranslator>

namespace
{

// The program's icon at the sizes drawn for it, compiled into the program (icons.qrc).
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/resources/icons/filmstashhtml_%1.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

// The user texts in the user's language, when the program has a translation for it, and Qt's
// own texts in the language of ours: the user's when we have it, French otherwise.
void installUserTranslation(QCoreApplication* app)
{
    auto* translator = new QTranslator(app);
    const bool translated = Localisation::installTranslation(*translator);
    if (!translated)
        delete translator;
    Localisation::installQtTranslation(*app, translated ? QLocale() : QLocale(QLocale::French));
}

} // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv) {}

App::~App()
{
    // Widgets must go before the application object does.
    delete WinMain::existing();
}

App* App::instance()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}

QString App::ShortVersion()
{
    return QStringLiteral("v." FILMSTASH_VERSION);
}

void App::StartUp(const QString& catalogue)
{
    setApplicationName(QStringLiteral("FilmstashHTML"));
    setApplicationVersion(QStringLiteral(FILMSTASH_VERSION));
    // The desktop matches the windows with the menu entry, and the task bar shows the icon.
    setDesktopFileName(QStringLiteral(FILMSTASH_APP_ID));
    setWindowIcon(programIcon());
    // Before the menu bar: the menus take their texts when they are made.
    installUserTranslation(this);
    QMenuBar* bar = MenuBar1();
    Open();
    if (!WinMain::existing())
        (new WinMain(bar))->Open();
    if (!catalogue.isEmpty())
        QTimer::singleShot(0, this, [catalogue] {
            // The window may have closed at its start (no place for its settings).
            if (WinMain* window = WinMain::existing(); window && !DrapOkQuit)
                window->openCatalogue(FileItem(StartArguments::packageFor(catalogue)));
        });
}

void App::Open()
{
    Fncts::DefAppEncod = QStringConverter::Utf8;
}

void App::EnableMenuItems()
{
    EnableFileCommands(Fncts::DrapMenu);
}

bool App::_FichierPrefs_Action()
{
    return true;
}

bool App::_FichierQuitter_Action()
{
    return false;
}

bool App::_FichierFermer_Action()
{
    if (WinMain* window = WinMain::existing())
        window->close();
    return true;
}

void App::attachMenuHandlers(QMenuBar* bar)
{
    const auto item = [bar](const char* name) { return bar->findChild<QAction*>(QLatin1String(name)); };
    // A handler that answers false leaves the command to the toolkit: for Quit, the standard
    // quit, which asks the window whether it may close.
    connect(item("FichierQuitter"), &QAction::triggered, this, [this] {
        if (!_FichierQuitter_Action())
            quit();
    });
    connect(item("FichierFermer"), &QAction::triggered, this, [this] { _FichierFermer_Action(); });
    connect(item("FichierPrefs"), &QAction::triggered, this, [this] { _FichierPrefs_Action(); });
    // The dialogs change the busy flag without telling the menus: the File menu looks again
    // each time it opens.
    if (auto* fileMenu = bar->findChild<QMenu*>(QStringLiteral("FichMenu")))
        connect(fileMenu, &QMenu::aboutToShow, this, &App::EnableMenuItems);
}

bool App::event(QEvent* event)
{
    if (event->type() == QEvent::Quit) {
        const QScopedValueRollback<bool> quitting(m_quitting, true);
        return QApplication::event(event);
    }
    return QApplication::event(event);
}
