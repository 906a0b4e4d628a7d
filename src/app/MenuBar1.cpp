// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MenuBar1.h"

#include "app/App.h"
#include "app/EditCommands.h"
#include "common/Localisation.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace
{

// Holds the single bar. QPointer turns null if the bar is destroyed, so the next MenuBar1 call
// then builds a fresh one.
QPointer<QMenuBar> theBar;

// Shortcuts are the command key (Ctrl here) with a letter, the same on every desktop.
QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                 QAction::MenuRole role = QAction::NoRole)
{
    QAction* item = menu->addAction(caption);
    // The object name is how App::attachMenuHandlers and FichierFermer find this action again, so
    // it must match the names they look up.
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

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption)
{
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    // The menu's own action carries the same name as the menu, so a search for actions by name
    // finds the menu's entry in the bar too.
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

void buildFileMenu(QMenuBar* bar)
{
    QMenu* menu = addMenu(bar, "FichMenu", Localisation::Menu_Fichier());
    QAction* close = addItem(menu, "FichierFermer", Localisation::Menu_FichierCloseWin(),
                             QKeySequence(Qt::CTRL | Qt::Key_W));
    // Offered only while the program is idle; the application enables it when it is.
    close->setEnabled(false);
    addSeparator(menu, "UntitledSeparator0", QAction::NoRole);
    // The quit role lets a desktop with an application menu move Quit there. App connects it by
    // the name "FichierQuitter".
    addItem(menu, "FichierQuitter", QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
            QAction::QuitRole);
}

void buildEditMenu(QMenuBar* bar)
{
    QMenu* menu = addMenu(bar, "EditMenu", QStringLiteral("&Edit"));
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
    // Named "FichierPrefs" although it sits in the Edit menu, because App::attachMenuHandlers
    // connects it by that name.
    QAction* prefs = addItem(menu, "FichierPrefs", Localisation::Menu_Preferences(), QKeySequence(),
                             QAction::PreferencesRole);
    // The program has no preferences dialog: the command is never offered.
    prefs->setEnabled(false);
}

} // namespace

QMenuBar* MenuBar1()
{
    // Built only once per bar. The handlers are attached only when an App exists, so a bar made
    // without one has its menus but no File commands wired, while the Edit commands still work.
    if (!theBar) {
        theBar = new QMenuBar;
        theBar->setObjectName(QStringLiteral("MenuBar1"));
        buildFileMenu(theBar);
        buildEditMenu(theBar);
        if (App* app = App::instance())
            app->attachMenuHandlers(theBar);
    }
    return theBar;
}

QAction* FichierFermer()
{
    // Before the bar is built, or once it is gone, there is no close item, and
    // App::EnableMenuItems then leaves the menus alone.
    return theBar ? theBar->findChild<QAction*>(QStringLiteral("FichierFermer")) : nullptr;
}
