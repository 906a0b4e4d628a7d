// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/WinMain.h"

#include "core/common/Localisation.h"
#include "core/update/InfoLinks.h"
#include "core/update/VersionFile.h"
#include "desktop/dialogs/Fncts.h"
#include "desktop/update/UpdateCheck.h"

#include <QDesktopServices>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace
{

const char* const TimedOut = "filmstashTimedOut";
const char* const TooLarge = "filmstashTooLarge";

// Whether the server answered with a page of its own, error pages included; everything else
// (no connection, no answer in time, too many redirects...) is a transport failure.
bool serverAnswered(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return code == QNetworkReply::NoError || (code > 200 && code < 300) || (code > 400 && code < 500);
}

// Ends a request that runs too long or brings more than a version file can hold.
void abortMarked(QNetworkReply* reply, const char* mark)
{
    reply->setProperty(mark, true);
    reply->abort();
}

} // namespace

namespace UpdateCheck
{

Settings& settings()
{
    static Settings current{QStringLiteral(FILMSTASH_SITE_URL), QStringLiteral(FILMSTASH_CONTACT_MAIL),
                            QStringLiteral(FILMSTASH_DOWNLOAD_URL)};
    return current;
}

} // namespace UpdateCheck

// Asks the site for the version file; the answer comes back as events. A click while a check
// is still under way, or its reply still waits for the program to become idle, starts nothing.
void WinMain::requestVersionFile()
{
    if (ReplyVerMaJ || TimerVerMaJ->isActive())
        return;
    const UpdateCheck::Settings& settings = UpdateCheck::settings();
    const QString address = InfoLinks::VersionFileAddress(settings.siteUrl);
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(settings.maxRedirects);
    QNetworkReply* reply = SocketVerMaJ->get(request);
    ReplyVerMaJ = reply;
    // Never more than one byte past the limit is held, however fast the server sends, and a
    // reply that announces more is stopped at once.
    reply->setReadBufferSize(VersionFile::MaxReplyBytes + 1);
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > VersionFile::MaxReplyBytes)
            abortMarked(reply, TooLarge);
    });

    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] { abortMarked(reply, TimedOut); });
    deadline->start(settings.noAnswerLimitMs);
    // What arrives is taken out of the reply as it comes, so that the reply keeps reading, and
    // kept up to one byte past the limit.
    auto received = std::make_shared<QByteArray>();
    connect(reply, &QNetworkReply::readyRead, reply, [reply, received] {
        received->append(reply->read(VersionFile::MaxReplyBytes + 1 - received->size()));
        if (received->size() > VersionFile::MaxReplyBytes)
            abortMarked(reply, TooLarge);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, address, received] {
        received->append(reply->read(VersionFile::MaxReplyBytes + 1 - received->size()));
        versionReplyFinished(reply, address,
                             received->size() > VersionFile::MaxReplyBytes ? QByteArray() : *received);
    });
}

// The history address is the address we asked for, wherever a redirect led.
void WinMain::versionReplyFinished(QNetworkReply* reply, const QString& requested, const QByteArray& content)
{
    reply->deleteLater();
    ReplyVerMaJ = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->property(TooLarge).toBool())
        SocketVerMaJ_PageReceived(requested, status, reply->rawHeaderPairs(), QString());
    else if (reply->property(TimedOut).toBool())
        SocketVerMaJ_Error(QNetworkReply::TimeoutError);
    else if (serverAnswered(reply->error()))
        SocketVerMaJ_PageReceived(requested, status, reply->rawHeaderPairs(), QString::fromUtf8(content));
    else
        SocketVerMaJ_Error(reply->error());
}

void WinMain::SocketVerMaJ_PageReceived(const QString& url, int httpStatus,
                                        const QList<QPair<QByteArray, QByteArray>>& headers,
                                        const QString& content)
{
    Q_UNUSED(httpStatus) // an error page fails the format test like any other wrong content
    Q_UNUSED(headers)
    Fncts::TexteVerMaJ = VersionFile::PageReply(url, content);
    TimerVerMaJ->start();
}

void WinMain::SocketVerMaJ_Error(int code)
{
    Fncts::TexteVerMaJ = VersionFile::FailureReply(code);
    TimerVerMaJ->start();
}

// While the program is busy the reply waits, and is tried again every second.
void WinMain::TimerVerMaJ_Action()
{
    const bool busy = Fncts::VrfVerMaJ(StaticTextVersion->text(), Localisation::Txt_Ver_a_jour(),
                                       Localisation::Txt_Ver_Nouv(), Localisation::Txt_Ver_MaJ_impo(),
                                       Localisation::Btn_Ok(), Localisation::Btn_Historic(),
                                       Localisation::Btn_SiteWeb(), Localisation::Btn_Fermer());
    if (busy) {
        if (TimerVerMaJ->interval() != 1000)
            TimerVerMaJ->setInterval(1000);
        TimerVerMaJ->start();
    } else {
        if (TimerVerMaJ->interval() != 1)
            TimerVerMaJ->setInterval(1);
        TimerVerMaJ->stop();
    }
}

namespace Fncts
{

namespace
{

// The evaluation holds the program busy; whatever happens in the box, it ends idle.
class BusyDuringCheck
{
public:
    BusyDuringCheck() { DrapMenu = false; }
    ~BusyDuringCheck()
    {
        TexteVerMaJ.clear();
        DrapMenu = true;
    }
    BusyDuringCheck(const BusyDuringCheck&) = delete;
    BusyDuringCheck& operator=(const BusyDuringCheck&) = delete;
};

} // namespace

bool VrfVerMaJ(const QString& version, const QString& txtVerAJour, const QString& txtVerNouv,
               const QString& txtVerMaJImpo, const QString& btnOk, const QString& btnHistoric,
               const QString& btnSiteWeb, const QString& btnFermer)
{
    if (!DrapMenu)
        return true;
    BusyDuringCheck busy;
    const VersionOutcome outcome =
        VersionFile::Evaluate(TexteVerMaJ, {version, txtVerAJour, txtVerNouv, txtVerMaJImpo, btnOk,
                                            btnHistoric, btnSiteWeb, btnFermer});
    if (outcome.beep)
        BeepNbT(1);
    const qint16 answer = MyDialogBox(outcome.message, outcome.explanation, outcome.btnAct, outcome.btnCancel,
                                      outcome.btnAlt, outcome.icon);
    const QString address = outcome.addressFor(answer);
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
    return false;
}

} // namespace Fncts
