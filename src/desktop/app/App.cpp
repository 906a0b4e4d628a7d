// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/App.h"

#include "core/common/Localisation.h"
#include "core/common/StartArguments.h"
#include "desktop/app/AboutBoxes.h"
#include "desktop/app/MenuBar.h"
#include "desktop/app/QuitSignals.h"
#include "desktop/app/SingleInstance.h"
#include "desktop/preview/PreviewFolderLock.h"
#include "desktop/window/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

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

// A file manager or a script may pass the catalogue as a file URL.
QString localPath(const QString& argument)
{
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(argument).toLocalFile();
    return argument;
}

} // namespace

App::App(int& argc, char** argv) : QApplication(argc, argv), m_quitSignals(new QuitSignals(this))
{
    connect(m_quitSignals, &QuitSignals::received, this, &App::quitOnSignal);
}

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
    m_quitSignals->arm();
    // What a program killed outright, or an earlier version, left behind.
    RemoveAbandonedPreviewFolders(QDir::tempPath());
    if (!m_window) {
        m_menuBar = buildMenuBar();
        attachMenuHandlers(m_menuBar);
        m_window = new MainWindow(m_state, m_menuBar);
        connect(&m_state, &ProgramState::busyChanged, this, &App::updateMenus);
        m_window->openAtStart();
    }
    if (!catalogue.isEmpty())
        QTimer::singleShot(0, this, [this, catalogue] {
            // The window may have closed at its start (no place for its settings).
            if (m_window && !m_state.quitting())
                m_window->readCatalogue(FileItem(StartArguments::packageFor(localPath(catalogue))));
        });
}

bool App::handOverToRunningWindow(const QString& catalogue)
{
    m_instance = new SingleInstance(
        QStringLiteral(FILMSTASH_APP_ID),
        [this] {
            return m_window && m_window->catalogue().package ? m_window->catalogue().package->path()
                                                             : QString();
        },
        this);
    if (m_instance->claim()) {
        connect(m_instance, &SingleInstance::openRequested, this, &App::openFromOutside);
        return false;
    }
    // The running window reads from its own folder: the path goes over whole.
    const QString path = catalogue.isEmpty() ? QString() : StartArguments::packageFor(localPath(catalogue));
    return SingleInstance::handOver(QStringLiteral(FILMSTASH_APP_ID), path);
}

void App::openFromOutside(const QString& catalogue)
{
    if (!m_window || m_state.quitting())
        return;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    if (!catalogue.isEmpty() && !m_window->readCatalogue(FileItem(catalogue)))
        QApplication::beep(); // busy: the run under way goes on
}

void App::fillRecentMenu(QMenu* menu)
{
    menu->clear();
    const QList<FileItem> recent = m_window ? m_window->catalogue().recentCatalogues : QList<FileItem>();
    for (qsizetype i = 0; i < recent.size(); ++i) {
        const FileItem catalogue = recent.at(i);
        QString path = QDir::toNativeSeparators(catalogue.path());
        // Its number is the item's underlined letter; an "&" of the path is shown as it is.
        QAction* item = menu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(path.replace(QLatin1Char('&'), QStringLiteral("&&"))));
        connect(item, &QAction::triggered, this, [this, catalogue] {
            if (m_window)
                m_window->readCatalogue(catalogue);
        });
    }
    if (recent.isEmpty())
        menu->addAction(tr("Aucun catalogue lu récemment"))->setEnabled(false);
}

void App::quitOnSignal()
{
    if (m_window && !m_state.quitting()) {
        m_state.holdIdle(true); // a run under way stops, as with "stop and quit"
        m_window->close();
    }
    // Dialogs open at that moment end with their event loops.
    quit();
}

MainWindow* App::mainWindow() const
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
    if (auto* recentMenu = bar->findChild<QMenu*>(QStringLiteral("FichierRecents")))
        connect(recentMenu, &QMenu::aboutToShow, this, [this, recentMenu] { fillRecentMenu(recentMenu); });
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
