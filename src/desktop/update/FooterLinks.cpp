// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/update/FooterLinks.h"

#include "core/update/InfoLinks.h"
#include "desktop/update/UpdateCheck.h"
#include "desktop/window/AccessibleRoles.h"
#include "desktop/window/BuildDescription.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

namespace
{

bool isActivationKey(const QKeyEvent* key)
{
    return !key->isAutoRepeat() &&
           (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space);
}

// A link with the focus is underlined, as links are.
void showFocus(QWidget* control, bool focused)
{
    QFont font = control->font();
    font.setUnderline(focused);
    control->setFont(font);
}

void openAddress(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace

FooterLinks::FooterLinks(QLabel* version, QLabel* build, QLabel* programName, QWidget* logo, QWidget* window)
    : QObject(window), m_window(window),
      m_version(version), m_links{{version, &FooterLinks::followVersion},
                                  {build, &FooterLinks::followBuild},
                                  {programName, &FooterLinks::followProgramName},
                                  {logo, &FooterLinks::followLogo}}
{
    // The links are reached with the Tab key and followed with Enter or Space; a click does
    // not move the focus to them.
    for (QWidget* control : {static_cast<QWidget*>(build), static_cast<QWidget*>(programName),
                             static_cast<QWidget*>(version), logo})
        control->setFocusPolicy(Qt::TabFocus);
    // Without the update check the version is a plain text.
    if (!UpdateCheck::settings().offered) {
        version->setFocusPolicy(Qt::NoFocus);
        m_links[0].control = nullptr;
    }
    nameLinks(build, programName, logo);
    for (Link& link : m_links) {
        if (link.control) {
            link.control->installEventFilter(this);
            AccessibleRoles::presentAsLink(link.control);
        }
    }
}

// A screen reader says a link's name and then "link": the name says where it leads, the
// description what the label shows (the version, the build) or what a modifier changes.
void FooterLinks::nameLinks(QWidget* build, QWidget* programName, QWidget* logo)
{
    // Without the update check the version is a plain text, named by what it shows.
    if (UpdateCheck::settings().offered) {
        m_version->setAccessibleName(
            QCoreApplication::translate("FooterLinks", "Rechercher une nouvelle version"));
        m_version->setAccessibleDescription(QString()); // the version shown
    }
    build->setAccessibleName(QCoreApplication::translate("FooterLinks", "Questions fréquentes (FAQ)"));
    build->setAccessibleDescription(QString()); // the build shown
    programName->setAccessibleName(QCoreApplication::translate("FooterLinks", "Site web de l'auteur"));
    programName->setAccessibleDescription(QCoreApplication::translate(
        "FooterLinks", "FilmstashHTML ; avec Ctrl ou Alt, écrit un e-mail à l'auteur"));
    logo->setAccessibleName(
        QCoreApplication::translate("FooterLinks", "Cinetrove sur un site de téléchargement"));
    logo->setAccessibleDescription(QCoreApplication::translate("FooterLinks", "Logo de Cinetrove"));
}

bool FooterLinks::isPressed(const QWidget* link) const
{
    for (const Link& each : m_links)
        if (each.control && each.control == link)
            return each.pressed;
    return false;
}

FooterLinks::Link* FooterLinks::linkOf(QObject* control)
{
    for (Link& link : m_links)
        if (link.control && link.control == control)
            return &link;
    return nullptr;
}

bool FooterLinks::eventFilter(QObject* watched, QEvent* event)
{
    Link* link = linkOf(watched);
    if (!link)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Taking the press makes the release come back to the same control.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        link->pressed = true;
        return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false; // other buttons are no clicks on a link
        release(*link, mouse->position().toPoint());
        return true;
    }
    case QEvent::KeyPress:
        if (!isActivationKey(static_cast<QKeyEvent*>(event)))
            return false;
        // A key on a focused link is a click on it, at its corner.
        link->pressed = true;
        release(*link, QPoint(0, 0));
        return true;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        showFocus(link->control, event->type() == QEvent::FocusIn);
        return false;
    case QEvent::Enter:
        if (link->control->isEnabled())
            m_window->setCursor(Qt::PointingHandCursor);
        return false;
    case QEvent::Leave:
        // The arrow comes back even when the link was turned off under the pointer (an import
        // started from the keyboard), so the hand never stays over the whole window.
        m_window->setCursor(Qt::ArrowCursor);
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

// A click is a press and a release on the same control; the edges count as inside.
void FooterLinks::release(Link& link, const QPoint& at)
{
    if (!link.pressed)
        return;
    link.pressed = false;
    m_window->setCursor(Qt::ArrowCursor);
    if (at.x() >= 0 && at.x() <= link.control->width() && at.y() >= 0 && at.y() <= link.control->height())
        (this->*link.follow)();
}

void FooterLinks::followVersion()
{
    emit versionClicked();
}

void FooterLinks::followBuild()
{
    openAddress(InfoLinks::FaqPage(UpdateCheck::settings().siteUrl));
}

// Ctrl does what Alt does, since window managers keep Alt-click for moving windows. The key is
// read as it is at the release, not as the mouse event recorded it.
void FooterLinks::followProgramName()
{
    const UpdateCheck::Settings& settings = UpdateCheck::settings();
    if (QGuiApplication::queryKeyboardModifiers() & (Qt::AltModifier | Qt::ControlModifier))
        openAddress(InfoLinks::MailTo(settings.contactMail, m_version->text(), Desktop::buildDescription()));
    else
        openAddress(InfoLinks::HomePage(settings.siteUrl));
}

void FooterLinks::followLogo()
{
    openAddress(InfoLinks::DownloadPage(UpdateCheck::settings().downloadSite));
}
