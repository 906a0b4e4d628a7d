// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/update/HelpPage.h"

#include "core/common/Localisation.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

namespace
{

const QString PageName = QStringLiteral("using-the-program.html");

// Builds the path from the executable's folder, so an installation in /opt/app/bin looks for
// /opt/app/bin/../share/filmstashhtml/help/using-the-program.html.
QString besideProgram()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("../share/filmstashhtml/help/") + PageName);
}

} // namespace

HelpPage::HelpPage(QWidget* window, const Dialogs& dialogs) : QObject(window), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("HelpPage"));
    // The action belongs to the window and uses the window shortcut context, so the platform's
    // help key works wherever the focus is inside that window.
    auto* action = new QAction(QCoreApplication::translate("HelpPage", "Utilisation du programme"), window);
    action->setObjectName(QStringLiteral("HelpContents"));
    action->setShortcut(QKeySequence::HelpContents);
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    connect(action, &QAction::triggered, this, &HelpPage::showPage);
}

QString HelpPage::location()
{
    // The place beside the program is tried first, so a relocated installation or build tree wins
    // over the built-in path.
    for (const QString& path : {besideProgram(), QStringLiteral(FILMSTASH_HELP_PAGE)}) {
        if (QFileInfo(path).isFile())
            return QFileInfo(path).canonicalFilePath();
    }
    return QString();
}

void HelpPage::showPage() const
{
    const QString page = location();
    // Neither place holds the page: a beep, then a box showing the built-in location.
    if (page.isEmpty()) {
        Desktop::beep(1);
        m_dialogs.showMessage(
            QCoreApplication::translate("HelpPage", "L'aide n'est pas installée avec le programme."),
            QDir::toNativeSeparators(QStringLiteral(FILMSTASH_HELP_PAGE)), Localisation::Btn_Ok(), QString(),
            QString(), Desktop::IconCaution);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}
