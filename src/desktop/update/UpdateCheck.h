// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Dialogs;
class QLabel;

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The update check: asks the maker's site for the version file, and once the program is idle
// tells in a box whether a newer version is out, opening the page the user chooses. A reply
// that comes while the program is busy waits, and is tried again every second.
class UpdateCheck : public QObject
{
    Q_OBJECT

public:
    // Where the check and the footer links go, and the limits of a check. The addresses come
    // from the build settings; tests point them at a server of their own.
    struct Settings {
        QString siteUrl;      // the maker's web site, "http://host" without a trailing slash
        QString contactMail;  // the maker's contact address
        QString downloadSite; // the software download site, "http://host"
        // A server that takes the request and never finishes its answer ends the check after
        // this long, with the failure box.
        int noAnswerLimitMs = 15000;
        int maxRedirects = 5;
        // Whether the version label offers the check. Distributions that update programs
        // themselves build without it: the label then only shows the version and the program
        // never goes to the network.
        bool offered = true;
    };
    // The settings in use: those the program was built with, unless a test set others.
    static const Settings& settings();
    static void setSettings(const Settings& settings);

    // The version the site's is compared with is the label's text.
    UpdateCheck(const QLabel* versionLabel, const Dialogs& dialogs, QObject* parent);

    // Asks the site for the version file. A request while a check is still under way, or its
    // reply still waits for the program to become idle, starts nothing.
    void requestVersionFile();

    // What the site answered at that address, and the failure of a request with its code: the
    // reply is kept and shown once the program is idle.
    void pageReceived(const QString& url, const QString& content);
    void requestFailed(int code);

    // The reply waiting to be shown; empty once it has been.
    QString pendingReply() const { return m_pendingReply; }

private:
    void replyFinished(QNetworkReply* reply, const QString& requested, const QByteArray& content);
    void showReplyWhenIdle();
    // Shows the box of the waiting reply; false, and nothing done, while the program is busy.
    bool showReply();

    const QLabel* const m_versionLabel;
    const Dialogs& m_dialogs;

    QNetworkAccessManager* const m_network;
    QTimer* const m_retry;
    // The version file's request while it is under way.
    QPointer<QNetworkReply> m_reply;
    QString m_pendingReply;
};
