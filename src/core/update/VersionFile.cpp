// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/update/VersionFile.h"

#include <QStringList>

namespace
{

const QChar CR(u'\r');

// CR LF, LF and CR all end a line in the version file.
QString withCarriageReturns(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(CR));
    text.replace(QLatin1Char('\n'), CR);
    return text;
}

// The part before the history of older versions.
QString cutAtOlderVersions(const QString& content)
{
    const qsizetype at = content.indexOf(QLatin1String("Older versions"), 0, Qt::CaseInsensitive);
    return at < 0 ? content : content.left(at);
}

// The release notes begin after the third line break. Items are separated by " -- "; each
// becomes a line of its own starting with a bullet, and a leading "-- " becomes a bullet too.
QString releaseNotes(const QString& content, const QString& line1, const QString& line2, const QString& line3)
{
    QString notes = content.mid(line1.size() + line2.size() + line3.size() + 3);
    while (notes.endsWith(CR))
        notes.chop(1);
    notes.replace(QStringLiteral(" -- "), QString(CR) + QStringLiteral("• "));
    const qsizetype dash = notes.indexOf(QLatin1String("-- "));
    if (dash >= 0)
        notes.replace(dash, 3, QStringLiteral("• "));
    return notes;
}

bool startsWith(const QString& line, const char* marker)
{
    return line.startsWith(QLatin1String(marker), Qt::CaseInsensitive);
}

// The new version's page is a web address; sites moved to https long ago.
bool isWebAddress(const QString& line)
{
    return startsWith(line, "http://") || startsWith(line, "https://");
}

VersionOutcome failure(const VersionCheckTexts& texts, const QString& explanation)
{
    VersionOutcome outcome;
    outcome.kind = VersionOutcome::Kind::Failure;
    outcome.beep = true;
    outcome.message = texts.txtVerMaJImpo;
    outcome.explanation = explanation;
    outcome.btnAct = texts.btnOk;
    outcome.icon = 1;
    return outcome;
}

VersionOutcome upToDate(const VersionCheckTexts& texts, const QString& version, const QString& history)
{
    VersionOutcome outcome;
    outcome.kind = VersionOutcome::Kind::UpToDate;
    outcome.message = texts.txtVerAJour;
    outcome.explanation = version;
    outcome.btnAct = texts.btnOk;
    outcome.btnCancel = texts.btnHistoric;
    outcome.cancelAddress = history;
    return outcome;
}

VersionOutcome newVersion(const VersionCheckTexts& texts, const QString& version, const QString& notes,
                          const QString& webPage, const QString& history)
{
    VersionOutcome outcome;
    outcome.kind = VersionOutcome::Kind::NewVersion;
    outcome.message = texts.txtVerNouv;
    outcome.explanation = version + CR + notes;
    outcome.btnAct = texts.btnSiteWeb;
    outcome.btnCancel = texts.btnFermer;
    outcome.btnAlt = texts.btnHistoric;
    outcome.actionAddress = webPage;
    outcome.alternateAddress = history;
    return outcome;
}

} // namespace

QString VersionOutcome::addressFor(int result) const
{
    switch (result) {
    case 1:
        return actionAddress;
    case 2:
        return cancelAddress;
    case 3:
        return alternateAddress;
    default:
        return QString();
    }
}

namespace VersionFile
{

QString PageReply(const QString& address, const QString& content)
{
    return address + CR + content;
}

QString FailureReply(int code)
{
    return QString::number(code);
}

VersionOutcome Evaluate(const QString& reply, const VersionCheckTexts& texts)
{
    const qsizetype cr = reply.indexOf(CR);
    if (cr < 0)
        return failure(texts, QStringLiteral("Server Error ") + reply);

    const QString history = reply.left(cr);
    const QString content = cutAtOlderVersions(withCarriageReturns(reply.mid(cr + 1)));
    const QStringList lines = content.split(CR);
    const QString line1 = lines.value(0);
    const QString line2 = lines.value(1);
    const QString line3 = lines.value(2);
    if (!startsWith(line1, "Release Notes") || !isWebAddress(line2) || !startsWith(line3, "v."))
        return failure(texts, QString());

    // The version is compared as a whole: any difference, even a trailing blank, is news.
    if (line3 == texts.version)
        return upToDate(texts, line3, history);
    return newVersion(texts, line3, releaseNotes(content, line1, line2, line3), line2, history);
}

} // namespace VersionFile
