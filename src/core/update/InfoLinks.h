// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The addresses the footer of the window opens. Sites are given as "http://host" without a
// trailing slash.
namespace InfoLinks
{

QString VersionFileAddress(const QString& site);
QString FaqPage(const QString& site);
QString HomePage(const QString& site);
// The catalogue application's page on a software download site.
QString DownloadPage(const QString& downloadSite);
// A new mail to the maker: the address and the subject are each percent-encoded as a whole,
// so the address's at sign is encoded too.
QString MailTo(const QString& contactAddress, const QString& version, const QString& typeCompil);

} // namespace InfoLinks
