// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The search addresses the program suggests: the default prefix of the cover links, and a
// French film database's search, offered as a second example in the field's help tag.
inline const QString DefaultSearchPrefix = QStringLiteral("http://www.google.com/search?q=");
inline const QString FilmDatabaseSearchPrefix = QStringLiteral("http://www.allocine.fr/recherche/?q=");
inline const QString DefaultPageTitle = QStringLiteral("My Movies list");
inline const QString DefaultReplacement = QStringLiteral("+");

// What a page needs besides the films: the window's three fields and the texts of the popup
// menu's first two items, which name the pages in the link from one page to the other.
struct PageSettings {
    QString title = DefaultPageTitle;
    QString searchPrefix = DefaultSearchPrefix;
    QString replacement = DefaultReplacement;
    QString tableItemText; // popup item 0, "Tableau"
    QString listItemText;  // popup item 1, "Liste"
};
