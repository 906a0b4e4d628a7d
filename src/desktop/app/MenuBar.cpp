// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar: its menus, their items and shortcuts, and the window commands of the File menu.

#include "desktop/app/MenuBar.h"

#include "core/common/Localisation.h"
#include "core/common/Mnemonics.h"
#include "desktop/app/EditCommands.h"
#include "desktop/gallery/GalleryFlow.h"
#include "desktop/window/KeyboardAccess.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

namespace
{

// A command of the File menu that acts on the window: the window runs it while the program
// is idle.
struct FileCommand {
    const char* name;
    QString caption;
    QKeySequence shortcut;
};

// The File menu's window commands, in their order; a new command is one more row.
QList<FileCommand> fileCommands()
{
    return {
        {"FichierOuvrir", QCoreApplication::translate("MenuBar", "Ouvrir…"), QKeySequence::Open},
        {"FichierEnregSs", QCoreApplication::translate("MenuBar", "Enregistrer sous…"),
         QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"FichierCopier", QCoreApplication::translate("MenuBar", "Copier la page"),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {"FichierApercu", QCoreApplication::translate("MenuBar", "Aperçu dans le navigateur"),
         QKeySequence()},
        {"FichierRafraich", QCoreApplication::translate("MenuBar", "Rafraîchir"), QKeySequence(Qt::Key_F5)},
        {"FichierGalerie", GalleryFlow::itemText(), QKeySequence()},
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

// The catalogues read last, under Open; the application lists them each time the menu opens.
void addRecentMenu(QMenu* fileMenu)
{
    QMenu* recent = fileMenu->addMenu(QCoreApplication::translate("MenuBar", "Ouvrir un catalogue récent"));
    recent->setObjectName(QStringLiteral("FichierRecents"));
    recent->menuAction()->setObjectName(QStringLiteral("FichierRecents"));
    recent->menuAction()->setProperty("windowCommand", true);
    recent->menuAction()->setMenuRole(QAction::NoRole);
    // The commands keep the letters they had before it came.
    recent->menuAction()->setProperty("markedLast", true);
}

// Gives every item of the menu its underlined letter, each a different one.
void markItems(QMenu* menu)
{
    QList<QAction*> items;
    for (QAction* item : menu->actions())
        if (!item->isSeparator() && !item->property("markedLast").toBool())
            items << item;
    for (QAction* item : menu->actions())
        if (item->property("markedLast").toBool())
            items << item;
    QStringList captions;
    for (const QAction* item : items)
        captions << Mnemonics::plain(item->text());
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
        if (qstrcmp(command.name, "FichierOuvrir") == 0)
            addRecentMenu(menu);
    }
    addSeparator(menu, "UntitledSeparator1", QAction::NoRole);
    QAction* close = addItem(menu, "FichierFermer", Localisation::Menu_FichierCloseWin(),
                             QKeySequence(Qt::CTRL | Qt::Key_W));
    // Offered only while the program is idle; the application enables it when it is.
    close->setEnabled(false);
    addSeparator(menu, "UntitledSeparator0", QAction::NoRole);
    addItem(menu, "FichierQuitter", QCoreApplication::translate("MenuBar", "Quitter"),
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
    addItem(menu, "AideAPropos", QCoreApplication::translate("MenuBar", "À propos de FilmstashHTML"),
            QKeySequence(), QAction::AboutRole);
    addItem(menu, "AideAProposQt", QCoreApplication::translate("MenuBar", "À propos de Qt"), QKeySequence(),
            QAction::AboutQtRole);
    markItems(menu);
}

} // namespace

QMenuBar* buildMenuBar()
{
    auto* bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("MenuBar1"));
    const KeyboardAccess::Captions captions = KeyboardAccess::captions();
    buildFileMenu(bar, captions);
    buildEditMenu(bar, captions);
    buildHelpMenu(bar, captions);
    return bar;
}
