// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>

namespace
{

// The object is exported at the bus root, and handOver calls this same path, so the two sides must
// agree on it.
const QString ObjectPath = QStringLiteral("/");
// Must match the D-Bus Interface class info in the header, since handOver names this interface in
// its call to Open.
const QString Interface = QStringLiteral("org.filmstash.FilmstashHTML");
// A start whose elder does not answer in this time opens its own window instead.
constexpr int HandOverTimeoutMs = 5000;

} // namespace

SingleInstance::SingleInstance(QString serviceName, std::function<QString()> currentCatalogue,
                               QObject* parent)
    : QObject(parent), m_serviceName(std::move(serviceName)), m_currentCatalogue(std::move(currentCatalogue))
{
    setObjectName(QStringLiteral("SingleInstance"));
}

bool SingleInstance::claim()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the start counts as the first one and keeps its own window.
    if (!bus.isConnected())
        return true;
    // The object first: a later start that finds the name can call it at once.
    bus.registerObject(ObjectPath, this,
                       QDBusConnection::ExportScriptableSlots | QDBusConnection::ExportScriptableProperties);
    if (bus.registerService(m_serviceName))
        return true;
    // The name is held by another start, so the object is withdrawn again and this start only
    // hands over.
    bus.unregisterObject(ObjectPath);
    return false;
}

bool SingleInstance::handOver(const QString& serviceName, const QString& catalogue)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus no one can be asked, so the caller opens its own window.
    if (!bus.isConnected())
        return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall(serviceName, ObjectPath, Interface, QStringLiteral("Open"));
    call << catalogue;
    // The call blocks for at most HandOverTimeoutMs; a timeout or an error reply is not a
    // ReplyMessage, so both give false.
    const QDBusMessage reply = bus.call(call, QDBus::Block, HandOverTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void SingleInstance::Open(const QString& catalogue)
{
    // Emitting from a zero timer lets the bus reply go out first; the catalogue is captured by
    // value because the referenced argument ends with the call.
    QTimer::singleShot(0, this, [this, catalogue] { emit openRequested(catalogue); });
}
