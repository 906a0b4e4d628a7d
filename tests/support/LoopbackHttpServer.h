// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <utility>

// A small HTTP server on 127.0.0.1 for the tests that fetch from the web: it answers each
// request with the response set for its path, counts what it was asked, and can hold its
// answers back or never answer at all.
class LoopbackHttpServer
{
public:
    LoopbackHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { acceptAll(); });
    }

    bool start() { return m_server.listen(QHostAddress::LocalHost); }
    QString site() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    // A complete response, status line to body, with a close of the connection after it.
    static QByteArray response(int status, const QByteArray& body, const QByteArray& extraHeaders = {})
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " Status\r\nContent-Type: text/plain\r\n" +
               extraHeaders + "Content-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    // What a path answers; a path without a response gets a 404 page. An empty response never
    // answers.
    void route(const QString& path, const QByteArray& response) { m_routes.insert(path, response); }
    void clear()
    {
        m_routes.clear();
        requests.clear();
        for (const QPointer<QTcpSocket>& socket : std::as_const(m_held))
            if (socket)
                socket->abort();
        m_held.clear();
        holding = false;
    }

    // While holding, requests are read but answered only at release().
    bool holding = false;
    void release()
    {
        holding = false;
        const QList<QPointer<QTcpSocket>> held = std::exchange(m_held, {});
        for (const QPointer<QTcpSocket>& socket : held)
            if (socket)
                answer(socket);
    }

    QStringList requests; // the paths asked for, in order

private:
    void acceptAll()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket)
    {
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = QString::fromLatin1(words.value(1));
        m_pending.remove(socket);
        requests << path;
        socket->setProperty("path", path);
        if (holding)
            m_held << socket;
        else
            answer(socket);
    }

    void answer(QTcpSocket* socket)
    {
        const QString path = socket->property("path").toString();
        const QByteArray reply =
            m_routes.value(path, response(404, "<html><body><h1>404 Not Found</h1></body></html>"));
        if (reply.isEmpty())
            return;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_routes;
    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QPointer<QTcpSocket>> m_held;
};
