// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery page's words in French and English.

#include "gallery/GalleryWords.h"

namespace
{

// Positional initialisation: each string fills the GalleryWords field in the order the struct
// declares them, so a field added, removed or moved there must be matched at the same place here
// and in English.
const GalleryWords French = {
    "fr",
    "film",
    "films",
    "Rechercher un titre",
    "Trier par",
    "Titre",
    "Durée",
    "Support",
    "La recherche et le tri ont besoin de JavaScript.",
    "Sans lui, la galerie ne montre que ses {n} premiers films.",
    "Tous les films sont dans la {link}.",
    "liste des films",
    "min",
    "Aucun film ne correspond, sur {total}.",
    "1 film correspond, sur {total}.",
    "{n} films correspondent, sur {total}.",
    " (recherche sur le web, dans un nouvel onglet)",
    "Seuls les {arrived} premiers films sur {total} sont arrivés\u00a0; la suite arrive.",
    "Une partie des films n’a pas pu être chargée.",
    "Support",
    "Durée",
    "Rechercher sur le web",
    "Fermer",
    " (dans un nouvel onglet)",
    "Tous les supports",
    "Toutes les durées",
    "Moins de 1\u00a0h\u00a030",
    "De 1\u00a0h\u00a030 à 2\u00a0h",
    "Plus de 2\u00a0h",
    "Ordre inverse",
    "Titres par initiale",
    " (autres initiales)",
};

const GalleryWords English = {
    "en",
    "film",
    "films",
    "Search titles",
    "Sort by",
    "Title",
    "Duration",
    "Media",
    "Searching and sorting need JavaScript.",
    "Without it, the gallery shows only its first {n} films.",
    "Every film is in the {link}.",
    "list of films",
    "min",
    "No film matches, out of {total}.",
    "1 film matches, out of {total}.",
    "{n} films match, out of {total}.",
    " (web search, opens in a new tab)",
    "Only the first {arrived} of {total} films have arrived; the rest is on its way.",
    "Some of the films could not be loaded.",
    "Media",
    "Duration",
    "Search the web",
    "Close",
    " (opens in a new tab)",
    "All media",
    "Any duration",
    "Under 1\u00a0h\u00a030",
    "1\u00a0h\u00a030 to 2\u00a0h",
    "Over 2\u00a0h",
    "Reverse order",
    "Titles by first letter",
    " (other first characters)",
};

} // namespace

const GalleryWords& GalleryWordsFor(const QString& language)
{
    // The comparison is exact and case-sensitive, so "EN" or "en-GB" gets the French words.
    return language == QLatin1String("en") ? English : French;
}

QString GalleryCount(qint64 count, const GalleryWords& words)
{
    // Compares the lang pointers rather than their text, so only words whose lang points at the
    // English table's string count as English; words from GalleryWordsFor("en") do.
    const bool english = words.lang == English.lang;
    const QString separator = english ? QStringLiteral(",") : QString(QChar(0x202F));
    // Digits are grouped without the sign, which is put back in front at the end: -1234 gives
    // "-1,234" in English.
    QString digits = QString::number(count < 0 ? -count : count);
    // Inserting from the right, three digits from the end and then every three, leaves positions
    // to the left unchanged: "1234567" gets separators at 4 then 1, giving "1,234,567", or the
    // same with U+202F in French.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return count < 0 ? QStringLiteral("-") + digits : digits;
}
