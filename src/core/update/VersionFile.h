// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The texts the update check shows, in the order the check takes them.
struct VersionCheckTexts {
    QString version; // the program's own version text, "v.1.0.0"
    QString txtVerAJour;
    QString txtVerNouv;
    QString txtVerMaJImpo;
    QString btnOk;
    QString btnHistoric;
    QString btnSiteWeb;
    QString btnFermer;
};

// What the update check shows for a reply: the message box, whether a beep comes first, and
// the address each button opens (empty: the button opens nothing).
struct VersionOutcome {
    enum class Kind { Failure, UpToDate, NewVersion };

    Kind kind = Kind::Failure;
    bool beep = false;
    QString message;
    QString explanation;
    QString btnAct;
    QString btnCancel;
    QString btnAlt;
    qint16 icon = 0;
    QString actionAddress;    // result 1
    QString cancelAddress;    // result 2
    QString alternateAddress; // result 3

    // The address the pressed button opens; empty when it opens nothing.
    QString addressFor(int result) const;
};

namespace VersionFile
{

// Where the version file lies on the maker's web site.
inline constexpr char Path[] = "/prg/Tessel/FilmstashHTML_V.txt";

// The most a reply may hold. A larger one is cut off by the check and counts as invalid, so
// that a wrong server can never fill a message box with megabytes.
inline constexpr qint64 MaxReplyBytes = 1024 * 1024;

// The reply as the check stores it: the address the content came from, a carriage return and
// the content; or, after a transport failure, the failure code in decimal digits.
QString PageReply(const QString& address, const QString& content);
QString FailureReply(int code);

// Reads a stored reply and decides what to tell the user.
VersionOutcome Evaluate(const QString& reply, const VersionCheckTexts& texts);

} // namespace VersionFile
