// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

// The desktop's notification service (org.freedesktop.Notifications on the session bus): a
// notice with an "Ouvrir" action, whose press runs what the sender gave. Without a session bus or
// a service nothing is shown and nothing fails: the program's own boxes still tell the user.
class DesktopNotifications : public QObject
{
    Q_OBJECT

public:
    explicit DesktopNotifications(const QDBusConnection& bus, QObject* parent = nullptr);

    // Sends the notice; false when no service could be asked.
    bool notify(const QString& summary, const QString& body, const std::function<void()>& onOpen);

    // The action's key in the request, and what the service sends when the notice itself is
    // clicked.
    static inline const QString OpenAction = QStringLiteral("open");
    static inline const QString DefaultAction = QStringLiteral("default");

signals:
    // The service shows the notice under that number.
    void shown(uint id);

private slots:
    void actionInvoked(uint id, const QString& action);
    void closed(uint id, uint reason);

private:
    void listen();

    QDBusConnection m_bus;
    bool m_listening = false;
    // What each notice still shown opens, by the service's number for it.
    QHash<uint, std::function<void()>> m_open;
};
