// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/App.h"

#include "core/common/Localisation.h"
#include "core/common/StartArguments.h"
#include "desktop/app/AboutBoxes.h"
#include "desktop/app/MenuBar.h"
#include "desktop/window/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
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
    delete m_window;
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
    if (!m_window) {
        m_menuBar = buildMenuBar();
        attachMenuHandlers(m_menuBar);
        m_window = new MainWindow(m_state, m_menuBar);
        connect(&m_state, &ProgramState::busyChanged, this, &App::updateMenus);
        m_window->Open();
    }
    if (!catalogue.isEmpty())
        QTimer::singleShot(0, this, [this, catalogue] {
            // The window may have closed at its start (no place for its settings).
            if (m_window && !m_state.quitting())
                m_window->openCatalogue(FileItem(StartArguments::packageFor(catalogue)));
        });
}

MainWindow* App::window() const
{
    return m_window;
}

bool App::preferencesCommand()
{
    return true;
}

bool App::quitCommand()
{
    return false;
}

bool App::closeCommand()
{
    if (m_window)
        m_window->close();
    return true;
}

void App::attachMenuHandlers(QMenuBar* bar)
{
    const auto item = [bar](const char* name) { return bar->findChild<QAction*>(QLatin1String(name)); };
    // For Quit the toolkit's standard quit asks the window whether it may close.
    connect(item("FichierQuitter"), &QAction::triggered, this, [this] {
        if (!quitCommand())
            quit();
    });
    connect(item("FichierFermer"), &QAction::triggered, this, [this] { closeCommand(); });
    connect(item("FichierPrefs"), &QAction::triggered, this, [this] { preferencesCommand(); });
    connect(item("AideAPropos"), &QAction::triggered, this, [this] { AboutBoxes::showAbout(m_window); });
    connect(item("AideAProposQt"), &QAction::triggered, this, [this] { AboutBoxes::showAboutQt(m_window); });
    // The dialogs change the busy state without telling the menus: the File menu looks again
    // each time it opens.
    if (auto* fileMenu = bar->findChild<QMenu*>(QStringLiteral("FichMenu")))
        connect(fileMenu, &QMenu::aboutToShow, this, &App::updateMenus);
}

// The window's commands and the close item are offered exactly while the program is idle; the
// gallery needs a catalogue that has been read.
void App::updateMenus()
{
    if (!m_menuBar)
        return;
    const bool idle = m_state.idle();
    for (QAction* item : m_menuBar->findChildren<QAction*>()) {
        if (item->property("windowCommand").toBool())
            item->setEnabled(idle && m_window);
    }
    if (QAction* gallery = m_menuBar->findChild<QAction*>(QStringLiteral("FichierGalerie")))
        gallery->setEnabled(idle && m_window && m_window->galleryAvailable());
    if (QAction* close = m_menuBar->findChild<QAction*>(QStringLiteral("FichierFermer")))
        close->setEnabled(idle);
}
