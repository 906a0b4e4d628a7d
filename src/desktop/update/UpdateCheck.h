// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the update check and the footer links go, and the limits of a check. The addresses
// come from the build settings; tests point them at a server of their own.
namespace UpdateCheck
{

struct Settings {
    QString siteUrl;      // the maker's web site, "http://host" without a trailing slash
    QString contactMail;  // the maker's contact address
    QString downloadSite; // the software download site, "http://host"
    // A server that takes the request and never finishes its answer ends the check after this
    // long, with the failure box.
    int noAnswerLimitMs = 15000;
    int maxRedirects = 5;
};

Settings& settings();

} // namespace UpdateCheck

namespace Fncts
{

// Evaluates the stored reply Fncts::TexteVerMaJ and shows its box. True when the program was
// busy and nothing was done, so that the caller tries again later; false when the reply has
// been dealt with.
bool VrfVerMaJ(const QString& version, const QString& txtVerAJour, const QString& txtVerNouv,
               const QString& txtVerMaJImpo, const QString& btnOk, const QString& btnHistoric,
               const QString& btnSiteWeb, const QString& btnFermer);

} // namespace Fncts
