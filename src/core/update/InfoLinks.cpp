// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/update/InfoLinks.h"

#include "core/update/VersionFile.h"

#include <QByteArray>

namespace
{

// Encodes the component's UTF-8 bytes. Only letters, digits and "-._~" stay as they are, so the
// result is plain ASCII and fromLatin1 loses nothing: "é" becomes "%C3%A9".
QString percentEncoded(const QString& component)
{
    return QString::fromLatin1(QByteArray(component.toUtf8()).toPercentEncoding());
}

} // namespace

namespace InfoLinks
{

QString VersionFileAddress(const QString& site)
{
    // VersionFile::Path begins with a slash, so a site ending in "/" would give "//".
    return site + QLatin1String(::VersionFile::Path);
}

QString FaqPage(const QString& site)
{
    return site + QStringLiteral("/prg/Tessel/FilmstashHTML_FAQ.html");
}

QString HomePage(const QString& site)
{
    return site;
}

QString DownloadPage(const QString& downloadSite)
{
    return downloadSite + QStringLiteral("/find/mac/cinetrove");
}

QString MailTo(const QString& contactAddress, const QString& version, const QString& typeCompil)
{
    const QString subject =
        QStringLiteral("A propos de FilmstashHTML ") + version + QLatin1Char(' ') + typeCompil;
    // Spaces in the subject become "%20": version "v.1.0.0" gives "...FilmstashHTML%20v.1.0.0%20"
    // followed by the encoded build type.
    return QStringLiteral("mailto:") + percentEncoded(contactAddress) + QStringLiteral("?Subject=") +
           percentEncoded(subject);
}

} // namespace InfoLinks
