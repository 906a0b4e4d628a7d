#include "app/App.h"

#include "app/MenuBar1.h"
#include "common/Localisation.h"
#include "dialogs/Fncts.h"
#include "window/WinMain.h"

#include <QAction>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QTranslator>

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

void App::StartUp()
{
    setApplicationName(QStringLiteral("FilmstashHTML"));
    setApplicationVersion(QStringLiteral(FILMSTASH_VERSION));
    QMenuBar* bar = MenuBar1();
    Open();
    if (!WinMain::existing())
        (new WinMain(bar))->Open();
}

void App::Open()
{
    Fncts::DefAppEncod = QStringConverter::Utf8;
    // The user texts in the user's language, when the program has a translation for it.
    auto* translator = new QTranslator(this);
    const bool translated = translator->load(QLocale(), QStringLiteral("filmstashhtml"), QStringLiteral("_"),
                                             Localisation::translationFolder());
    if (translated)
        installTranslator(translator);
    else
        delete translator;
    // Qt's own texts in the language of ours: the user's when we have it, French otherwise.
    Localisation::installQtTranslation(*this, translated ? QLocale() : QLocale(QLocale::French));
}

void App::EnableMenuItems()
{
    if (QAction* close = FichierFermer())
        close->setEnabled(Fncts::DrapMenu);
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
