// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/update/UpdateCheck.h"

#include "core/common/Localisation.h"
#include "core/update/InfoLinks.h"
#include "core/update/VersionFile.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/ProgramState.h"

#include <QDesktopServices>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace
{

const char* const TimedOut = "filmstashTimedOut";
const char* const TooLarge = "filmstashTooLarge";

// The first try to show a reply comes at once; while the program is busy the next come at
// this pace.
constexpr int FirstTryMs = 1;
constexpr int RetryMs = 1000;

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

// The box holds the program busy; whatever happens in it, the program ends idle and the reply
// is gone.
class BusyDuringBox
{
public:
    BusyDuringBox(ProgramState& state, QString& reply) : m_state(state), m_reply(reply)
    {
        state.holdIdle(false);
    }
    ~BusyDuringBox()
    {
        m_reply.clear();
        m_state.holdIdle(true);
    }
    BusyDuringBox(const BusyDuringBox&) = delete;
    BusyDuringBox& operator=(const BusyDuringBox&) = delete;

private:
    ProgramState& m_state;
    QString& m_reply;
};

// The one place the settings live; tests replace them through UpdateCheck::setSettings.
UpdateCheck::Settings& settingsInUse()
{
    static UpdateCheck::Settings current = [] {
        UpdateCheck::Settings built{QStringLiteral(FILMSTASH_SITE_URL),
                                    QStringLiteral(FILMSTASH_CONTACT_MAIL),
                                    QStringLiteral(FILMSTASH_DOWNLOAD_URL)};
        built.offered = FILMSTASH_UPDATE_CHECK != 0;
        return built;
    }();
    return current;
}

} // namespace

const UpdateCheck::Settings& UpdateCheck::settings()
{
    return settingsInUse();
}

void UpdateCheck::setSettings(const Settings& settings)
{
    settingsInUse() = settings;
}

UpdateCheck::UpdateCheck(const QLabel* versionLabel, const Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_versionLabel(versionLabel), m_dialogs(dialogs),
      m_network(new QNetworkAccessManager(this)), m_retry(new QTimer(this))
{
    setObjectName(QStringLiteral("UpdateCheck"));
    m_network->setObjectName(QStringLiteral("SocketVerMaJ"));
    m_network->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    m_retry->setObjectName(QStringLiteral("TimerVerMaJ"));
    m_retry->setSingleShot(true);
    m_retry->setInterval(FirstTryMs);
    connect(m_retry, &QTimer::timeout, this, &UpdateCheck::showReplyWhenIdle);
}

void UpdateCheck::requestVersionFile()
{
    if (m_reply || m_retry->isActive())
        return;
    const Settings& current = settings();
    const QString address = InfoLinks::VersionFileAddress(current.siteUrl);
    QNetworkRequest request{QUrl(address)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(current.maxRedirects);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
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
    deadline->start(current.noAnswerLimitMs);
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
        replyFinished(reply, address,
                      received->size() > VersionFile::MaxReplyBytes ? QByteArray() : *received);
    });
}

// The history address is the address we asked for, wherever a redirect led. An error page
// fails the format test like any other wrong content.
void UpdateCheck::replyFinished(QNetworkReply* reply, const QString& requested, const QByteArray& content)
{
    reply->deleteLater();
    m_reply = nullptr;
    if (reply->property(TooLarge).toBool())
        pageReceived(requested, QString());
    else if (reply->property(TimedOut).toBool())
        requestFailed(QNetworkReply::TimeoutError);
    else if (serverAnswered(reply->error()))
        pageReceived(requested, QString::fromUtf8(content));
    else
        requestFailed(reply->error());
}

void UpdateCheck::pageReceived(const QString& url, const QString& content)
{
    m_pendingReply = VersionFile::PageReply(url, content);
    m_retry->start();
}

void UpdateCheck::requestFailed(int code)
{
    m_pendingReply = VersionFile::FailureReply(code);
    m_retry->start();
}

void UpdateCheck::showReplyWhenIdle()
{
    if (!showReply()) {
        if (m_retry->interval() != RetryMs)
            m_retry->setInterval(RetryMs);
        m_retry->start();
    } else {
        if (m_retry->interval() != FirstTryMs)
            m_retry->setInterval(FirstTryMs);
        m_retry->stop();
    }
}

bool UpdateCheck::showReply()
{
    if (!m_dialogs.state().idle())
        return false;
    const BusyDuringBox busy(m_dialogs.state(), m_pendingReply);
    const VersionOutcome outcome =
        VersionFile::Evaluate(m_pendingReply, {m_versionLabel->text(), Localisation::Txt_Ver_a_jour(),
                                               Localisation::Txt_Ver_Nouv(), Localisation::Txt_Ver_MaJ_impo(),
                                               Localisation::Btn_Ok(), Localisation::Btn_Historic(),
                                               Localisation::Btn_SiteWeb(), Localisation::Btn_Fermer()});
    if (outcome.beep)
        Desktop::beep(1);
    const qint16 answer = m_dialogs.showMessage(outcome.message, outcome.explanation, outcome.btnAct,
                                                outcome.btnCancel, outcome.btnAlt, outcome.icon);
    const QString address = outcome.addressFor(answer);
    if (!address.isEmpty())
        QDesktopServices::openUrl(QUrl(address));
    return true;
}
