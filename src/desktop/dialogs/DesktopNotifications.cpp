// SPDX-License-Identifier: GPL-3.0-or-later
// Notices through the desktop's notification service.

#include "desktop/dialogs/DesktopNotifications.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace
{

// The standard name, path and interface of the desktop notification service.
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

} // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus)
{
}

void DesktopNotifications::listen()
{
    // Connects at most once; a failed attempt leaves m_listening false, so the next notify tries
    // again.
    if (m_listening)
        return;
    // Both signals are needed: with && the second connection is not tried once the first fails.
    m_listening = m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                                SLOT(actionInvoked(uint, QString))) &&
                  m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                                SLOT(closed(uint, uint)));
}

bool DesktopNotifications::notify(const QString& summary, const QString& body,
                                  const std::function<void()>& onOpen)
{
    // Without a bus connection nothing is sent and the caller learns no notice went out.
    if (!m_bus.isConnected())
        return false;
    listen();
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    const QString open = QCoreApplication::translate("DesktopNotifications", "Ouvrir");
    QVariantMap hints;
    // The desktop finds the program's name and icon from its menu entry.
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("filmstashhtml"));
    // Notify's arguments in order: app name, replaces id 0 for a new notice, icon, summary, body,
    // actions as key/label pairs (both keys labelled "Ouvrir"), hints, and timeout -1 for the
    // service's default.
    call << QStringLiteral("FilmstashHTML") << uint(0) << QStringLiteral("filmstashhtml") << summary << body
         << QStringList{DefaultAction, open, OpenAction, open} << hints << int(-1);
    // Asked without waiting: a service that is slow to answer never holds the window.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // onOpen is captured by value because the caller's reference may be gone when the reply
    // arrives; the callback is kept only once the service has given the notice's id.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, onOpen](QDBusPendingCallWatcher* done) {
        const QDBusPendingReply<uint> reply = *done;
        if (!reply.isError()) {
            m_open.insert(reply.value(), onOpen);
            emit shown(reply.value());
        }
        // deleteLater, because the watcher is still inside its own finished signal.
        done->deleteLater();
    });
    return true;
}

void DesktopNotifications::actionInvoked(uint id, const QString& action)
{
    // Any other action key, or one the service invents, does nothing.
    if (action != OpenAction && action != DefaultAction)
        return;
    // take removes the entry, so a notice opens at most once; an unknown id gives an empty
    // function, which is skipped.
    const std::function<void()> open = m_open.take(id);
    if (open)
        open();
}

void DesktopNotifications::closed(uint id, uint)
{
    // Whatever the reason, a closed notice can no longer be clicked, so its callback is dropped
    // and the table does not grow.
    m_open.remove(id);
}
