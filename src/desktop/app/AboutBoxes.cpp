// SPDX-License-Identifier: GPL-3.0-or-later
// The Help menu's about boxes.

#include "desktop/app/AboutBoxes.h"

#include "core/update/InfoLinks.h"
#include "desktop/update/UpdateCheck.h"
#include "desktop/window/BuildDescription.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>

namespace AboutBoxes
{

// The multi-argument arg fills %1 to %5 in one pass, so a "%" inside the build description is
// never taken for a placeholder. The site fills %4 twice, as the link target and as its text.
// Every argument is HTML-escaped except the licence sentence, which carries its own link markup.
QString aboutText()
{
    const QString site = InfoLinks::HomePage(UpdateCheck::settings().siteUrl);
    const QString licence = QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html");
    return QStringLiteral("<h3>FilmstashHTML %1</h3><p>%2</p><p>%3</p><p><a href=\"%4\">%4</a></p><p>%5</p>")
        .arg(Desktop::shortVersion().toHtmlEscaped(),
             QCoreApplication::translate("AboutBoxes",
                                         "Publie le catalogue de films de Cinetrove en pages web.")
                 .toHtmlEscaped(),
             QCoreApplication::translate(
                 "AboutBoxes",
                 "Logiciel libre, sous la licence publique générale GNU, version 3 ou ultérieure "
                 "(<a href=\"%1\">GPL-3.0-or-later</a>).")
                 .arg(licence),
             site.toHtmlEscaped(),
             QCoreApplication::translate("AboutBoxes", "Compilation : %1")
                 .arg(Desktop::buildDescription())
                 .toHtmlEscaped());
}

// As QMessageBox::about, with links that the Tab key reaches and Enter follows, not only the
// mouse.
void showAbout(QWidget* parent)
{
    // The box lives on the stack, and exec below blocks until it is closed.
    QMessageBox box(parent);
    box.setWindowTitle(QCoreApplication::translate("AboutBoxes", "À propos de FilmstashHTML"));
    box.setText(aboutText());
    box.setTextFormat(Qt::RichText);
    // With no icon of its own, the widget returns the application's icon. That icon is null when
    // none was set, and then the box keeps its default look.
    const QIcon icon = box.windowIcon();
    if (!icon.isNull())
        box.setIconPixmap(icon.pixmap(64, 64));
    box.addButton(QMessageBox::Ok);
    // The label is found by its object name; when no child has that name, the box is shown
    // unchanged.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // TextBrowserInteraction makes the links reachable with Tab and followed with Enter.
        // setOpenExternalLinks then opens them in the browser.
        label->setTextInteractionFlags(Qt::TextBrowserInteraction);
        label->setOpenExternalLinks(true);
    }
    box.exec();
}

void showAboutQt(QWidget* parent)
{
    // Qt builds the whole box; only the title comes from here.
    QMessageBox::aboutQt(parent, QCoreApplication::translate("AboutBoxes", "À propos de Qt"));
}

} // namespace AboutBoxes
