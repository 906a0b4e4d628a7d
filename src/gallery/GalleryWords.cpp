// SPDX-License-Identifier: GPL-3.0-or-later
// The gallery page's words in French and English.

#include "gallery/GalleryWords.h"

namespace
{

const GalleryWords French = {
    "fr",
    "film",
    "films",
    "Rechercher un titre",
    "Trier par",
    "Titre",
    "Durée",
    "Support",
    "Afficher plus de films",
    "Cette galerie a besoin de JavaScript pour afficher ses films.",
    "min",
    "Aucun film ne correspond, sur {total}.",
    "1 film correspond, sur {total}.",
    "{n} films correspondent, sur {total}.",
    " (recherche sur le web)",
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
    "Show more films",
    "This gallery needs JavaScript to show its films.",
    "min",
    "No film matches, out of {total}.",
    "1 film matches, out of {total}.",
    "{n} films match, out of {total}.",
    " (web search)",
};

} // namespace

const GalleryWords& GalleryWordsFor(const QString& language)
{
    return language == QLatin1String("en") ? English : French;
}

QString GalleryCount(qint64 count, const GalleryWords& words)
{
    const bool english = words.lang == English.lang;
    const QString separator = english ? QStringLiteral(",") : QString(QChar(0x202F));
    QString digits = QString::number(count < 0 ? -count : count);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return count < 0 ? QStringLiteral("-") + digits : digits;
}
