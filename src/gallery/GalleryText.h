// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Catalogue values made fit for the gallery: the plain text a title stands for, its search
// key, and the escapes for the three places a value goes (HTML text or attribute, script data,
// a link's path).

#include <QByteArray>
#include <QString>
#include <QStringView>

// The text a catalogue value stands for: CDATA sections unwrapped, character references
// decoded once, control characters and lone surrogates dropped or replaced, tabs as spaces.
QString GalleryPlainText(QStringView raw);

// The key a title is found and sorted by: lower case, accents and compatibility forms folded
// ("Élan" and "ELAN" give "elan", "Œuvre" gives "oeuvre"). The page folds what the visitor
// types the same way.
QString GalleryFoldKey(QStringView plain);

// Orders two keys as a reader expects: numbers by their value ("film 2" before "film 10"),
// everything else character by character. Negative, zero or positive, as for strcmp.
int GalleryKeyCompare(QStringView a, QStringView b);

// The text escaped for HTML text and double-quoted attribute values.
QString GalleryHtmlEscaped(QStringView plain);

// Appends the text as a double-quoted script string of ASCII characters only: whatever it
// holds, it cannot end the string, the script or its element ("</script>", "<!--"), nor break
// a line (U+2028, U+2029).
void AppendScriptString(QByteArray& out, QStringView text);

// A relative file name as a link path: every character but letters, digits, "-._~/" as %XX.
QString GalleryPathLink(QStringView file);

// True when a search-link prefix starts with http: or https:, the only links the gallery makes
// (anything else, javascript: included, leaves the cards without a search link).
bool GalleryPrefixIsWebAddress(QStringView prefix);
