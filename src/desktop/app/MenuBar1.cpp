// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar: its menus, their items and shortcuts, and the window commands of the File menu.

#include "desktop/app/MenuBar1.h"

#include "core/common/Localisation.h"
#include "core/common/Mnemonics.h"
#include "desktop/app/AboutBoxes.h"
#include "desktop/app/App.h"
#include "desktop/app/EditCommands.h"
#include "desktop/dialogs/Fncts.h"
#include "desktop/gallery/GalleryFlow.h"
#include "desktop/window/KeyboardAccess.h"
#include "desktop/window/WinMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <functional>

namespace
{

QPointer<QMenuBar> theBar;

// A command of the File menu that acts on the window; it runs only while the program is idle.
struct FileCommand {
    const char* name;
    QString caption;
    QKeySequence shortcut;
    std::function<void(WinMain&)> run;
};

// The File menu's window commands, in their order; a new command is one more row.
QList<FileCommand> fileCommands()
{
    return {
        {"FichierOuvrir", QCoreApplication::translate("MenuBar1", "Ouvrir…"), QKeySequence::Open,
         [](WinMain& w) { w.PushBtnOuvFich->click(); }},
        {"FichierEnregSs", QCoreApplication::translate("MenuBar1", "Enregistrer sous…"),
         QKeySequence(Qt::CTRL | Qt::Key_S), [](WinMain& w) { w.PushBtnSauv->click(); }},
        {"FichierCopier", QCoreApplication::translate("MenuBar1", "Copier la page"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [](WinMain& w) { w.PushBtnPressPap->click(); }},
        {"FichierApercu", QCoreApplication::translate("MenuBar1", "Aperçu dans le navigateur"),
         QKeySequence(), [](WinMain& w) { w.showPreview(); }},
        {"FichierRafraich", QCoreApplication::translate("MenuBar1", "Rafraîchir"), QKeySequence(Qt::Key_F5),
         [](WinMain& w) { w.PushBtnRafraich->click(); }},
        {"FichierGalerie", GalleryFlow::itemText(), QKeySequence(), [](WinMain& w) { w.publishGallery(); }},
    };
}

// Shortcuts are the command key (Ctrl here) with a letter, the same on every desktop.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                 QAction::MenuRole role = QAction::NoRole)
{
    QAction* item = menu->addAction(caption);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(shortcut);
    item->setMenuRole(role);
    return item;
}

QAction* addSeparator(QMenu* menu, const char* name, QAction::MenuRole role)
{
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QLatin1String(name));
    separator->setMenuRole(role);
    return separator;
}

// Gives every item of the menu its underlined letter, each a different one.
void markItems(QMenu* menu)
{
    QList<QAction*> items;
    QStringList captions;
    for (QAction* item : menu->actions()) {
        if (!item->isSeparator()) {
            items << item;
            captions << Mnemonics::plain(item->text());
        }
    }
    const QStringList marked = Mnemonics::assign(captions);
    for (qsizetype i = 0; i < items.size(); ++i)
        items.at(i)->setText(marked.at(i));
}

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

void buildFileMenu(QMenuBar* bar, const KeyboardAccess::Captions& captions)
{
    QMenu* menu = addMenu(bar, "FichMenu", captions.menuFile);
    for (const FileCommand& command : fileCommands()) {
        QAction* item = addItem(menu, command.name, command.caption, command.shortcut);
        item->setProperty("windowCommand", true);
        // A shortcut may come while a dialog of the window is up; the command waits for idle.
        QObject::connect(item, &QAction::triggered, item, [run = command.run] {
            if (WinMain* window = WinMain::existing(); window && Fncts::DrapMenu)
                run(*window);
        });
    }
    addSeparator(menu, "UntitledSeparator1", QAction::NoRole);
    QAction* close = addItem(menu, "FichierFermer", Localisation::Menu_FichierCloseWin(),
                             QKeySequence(Qt::CTRL | Qt::Key_W));
    // Offered only while the program is idle; the application enables it when it is.
    close->setEnabled(false);
    addSeparator(menu, "UntitledSeparator0", QAction::NoRole);
    addItem(menu, "FichierQuitter", QCoreApplication::translate("MenuBar1", "Quitter"),
            QKeySequence(Qt::CTRL | Qt::Key_Q), QAction::QuitRole);
    markItems(menu);
}

void buildEditMenu(QMenuBar* bar, const KeyboardAccess::Captions& captions)
{
    QMenu* menu = addMenu(bar, "EditMenu", captions.menuEdit);
    EditCommands::attach(
        addItem(menu, "EditCut", Localisation::Menu_EditCut(), QKeySequence(Qt::CTRL | Qt::Key_X)),
        EditCommands::Cut);
    EditCommands::attach(
        addItem(menu, "EditCopy", Localisation::Menu_EditCopy(), QKeySequence(Qt::CTRL | Qt::Key_C)),
        EditCommands::Copy);
    EditCommands::attach(
        addItem(menu, "EditPaste", Localisation::Menu_EditPaste(), QKeySequence(Qt::CTRL | Qt::Key_V)),
        EditCommands::Paste);
    EditCommands::attach(addItem(menu, "EditClear", Localisation::Menu_EditClear(), QKeySequence()),
                         EditCommands::Clear);
    EditCommands::attach(addItem(menu, "EditSelectAll", Localisation::Menu_EditSelectAll(),
                                 QKeySequence(Qt::CTRL | Qt::Key_A)),
                         EditCommands::SelectAll);
    // Where the desktop has an application menu, this separator goes there with Preferences.
    addSeparator(menu, "UntitledSeparator", QAction::ApplicationSpecificRole);
    QAction* prefs = addItem(menu, "FichierPrefs", Localisation::Menu_Preferences(), QKeySequence(),
                             QAction::PreferencesRole);
    // The program has no preferences dialog: the command is never offered.
    prefs->setEnabled(false);
    markItems(menu);
}

void buildHelpMenu(QMenuBar* bar, const KeyboardAccess::Captions& captions)
{
    QMenu* menu = addMenu(bar, "AideMenu", captions.menuHelp);
    QAction* about =
        addItem(menu, "AideAPropos", QCoreApplication::translate("MenuBar1", "À propos de FilmstashHTML"),
                QKeySequence(), QAction::AboutRole);
    QObject::connect(about, &QAction::triggered, about, [] { AboutBoxes::showAbout(WinMain::existing()); });
    QAction* aboutQt =
        addItem(menu, "AideAProposQt", QCoreApplication::translate("MenuBar1", "À propos de Qt"),
                QKeySequence(), QAction::AboutQtRole);
    QObject::connect(aboutQt, &QAction::triggered, aboutQt,
                     [] { AboutBoxes::showAboutQt(WinMain::existing()); });
    markItems(menu);
}

} // namespace

QMenuBar* MenuBar1()
{
    if (!theBar) {
        theBar = new QMenuBar;
        theBar->setObjectName(QStringLiteral("MenuBar1"));
        const KeyboardAccess::Captions captions = KeyboardAccess::captions();
        buildFileMenu(theBar, captions);
        buildEditMenu(theBar, captions);
        buildHelpMenu(theBar, captions);
        if (App* app = App::instance())
            app->attachMenuHandlers(theBar);
    }
    return theBar;
}

QAction* FichierFermer()
{
    return theBar ? theBar->findChild<QAction*>(QStringLiteral("FichierFermer")) : nullptr;
}

void EnableFileCommands(bool idle)
{
    if (!theBar)
        return;
    for (QAction* item : theBar->findChildren<QAction*>()) {
        if (item->property("windowCommand").toBool())
            item->setEnabled(idle && WinMain::existing());
    }
    // The gallery needs a catalogue that has been read.
    if (QAction* gallery = theBar->findChild<QAction*>(QStringLiteral("FichierGalerie")))
        gallery->setEnabled(idle && WinMain::existing() && WinMain::existing()->galleryAvailable());
    if (QAction* close = FichierFermer())
        close->setEnabled(idle);
}
