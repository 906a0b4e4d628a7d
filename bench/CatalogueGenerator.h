// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// A catalogue text shaped like the catalogue application's: about 1.2 KB a film, twenty keys a
// record, an array of actors, a nested dictionary in every third record and a long synopsis.
inline QByteArray GenerateCatalogue(int films)
{
    // Chosen by i % 4, so film 5 gets "Blu-ray" and film 8 gets "DVD" again.
    static const char* const media[] = {"DVD", "Blu-ray", "VHS", "4K UHD"};
    // Built once and shared by every record; the literal is split after escapes that are followed
    // by hex-digit letters, since a hex escape would otherwise swallow those letters.
    const QByteArray synopsis = QByteArray("Un homme rentre chez lui apr\xC3\xA8s des ann\xC3\xA9"
                                           "es d'absence et d\xC3\xA9"
                                           "couvre que "
                                           "rien n'est plus comme avant ; ")
                                    .repeated(3);
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
    // Reserves more than each film adds, so appends seldom reallocate; the cast makes the product
    // a qsizetype, so it cannot overflow int for large counts.
    text.reserve(qsizetype(films) * 1300);
    for (int i = 0; i < films; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "\t<dict>\n\t\t<key>Numero</key>\n\t\t<integer>" + n + "</integer>\n";
        // Years cycle from 1920 to 2019: film 150 gets 1970.
        text += "\t\t<key>Annee</key>\n\t\t<integer>" + QByteArray::number(1920 + i % 100) + "</integer>\n";
        text += "\t\t<key>Acteurs</key>\n\t\t<array>\n\t\t\t<string>Jean Gabin</string>\n"
                "\t\t\t<string>Mich\xC3\xA8le Morgan</string>\n\t\t</array>\n";
        // Films 0, 3, 6 and so on get a nested dictionary, which holds a Titre key of its own
        // alongside the record's.
        if (i % 3 == 0)
            text += "\t\t<key>Pret</key>\n\t\t<dict>\n\t\t\t<key>Titre</key>\n\t\t\t<string>Pr\xC3\xAAt</"
                    "string>\n"
                    "\t\t\t<key>Date</key>\n\t\t\t<date>2024-01-01T00:00:00Z</date>\n\t\t</dict>\n";
        // Each title carries a doubled space and a trailing space.
        text += "\t\t<key>Titre</key>\n\t\t<string>Le  Film num\xC3\xA9ro " + n + " </string>\n";
        text += "\t\t<key>Realisateur</key>\n\t\t<string>Jean Renoir</string>\n";
        text += "\t\t<key>Genre</key>\n\t\t<string>Drame</string>\n";
        text += "\t\t<key>Pays</key>\n\t\t<string>France</string>\n";
        text += "\t\t<key>Langue</key>\n\t\t<string>Fran\xC3\xA7"
                "ais</string>\n";
        text += "\t\t<key>Jaquette</key>\n\t\t<string>A" + n + ".jpg</string>\n";
        text += "\t\t<key>Media</key>\n\t\t<string>" + QByteArray(media[i % 4]) + "</string>\n";
        // Durations run from 80 to 169.
        text += "\t\t<key>Duree</key>\n\t\t<integer>" + QByteArray::number(80 + i % 90) + "</integer>\n";
        text += "\t\t<key>Note</key>\n\t\t<real>4.5</real>\n";
        text += "\t\t<key>Vu</key>\n\t\t<true/>\n";
        text += "\t\t<key>Emplacement</key>\n\t\t<string>\xC3\x89tag\xC3\xA8re 3</string>\n";
        // The number follows the prefix unpadded, so EAN lengths grow with i.
        text += "\t\t<key>EAN</key>\n\t\t<string>3333297" + n + "</string>\n";
        text += "\t\t<key>Zone</key>\n\t\t<integer>2</integer>\n";
        text += "\t\t<key>Sous-titres</key>\n\t\t<string>Fran\xC3\xA7"
                "ais, Anglais</string>\n";
        text += "\t\t<key>Ajout</key>\n\t\t<date>2023-05-17T10:00:00Z</date>\n";
        text += "\t\t<key>Synopsis</key>\n\t\t<string>" + synopsis + "</string>\n\t</dict>\n";
    }
    // With zero films the text is only the header and this footer.
    text += "</array>\n</plist>\n";
    return text;
}
