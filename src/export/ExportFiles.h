#pragma once

#include <QString>

// The names the exported set must have: the pages link to each other and to the style sheet
// by these names, and to the covers inside "Jaquettes".
inline const QString TablePageFileName = QStringLiteral("index.html");
inline const QString ListPageFileName = QStringLiteral("indexL.html");
inline const QString StyleSheetFileName = QStringLiteral("mef_films.css");

// Writes the text as UTF-8 without a byte-order mark. The file is replaced only once the new
// content is whole on disk, so a failed write leaves the old file as it was. A link standing in
// place of the file is replaced, never written through. On failure error names path and reason.
bool WriteTextFile(const QString& path, const QString& text, QString* error);

// Puts a copy of the covers folder source at destFolder/"Jaquettes". An older copy there is
// replaced only once the new one is complete. Never touches source: when the destination already
// is the source, nothing is done; when replacing the destination would remove the source, it
// fails. On failure error names path and reason, and the older copy is still in place.
bool CopyCoversFolder(const QString& source, const QString& destFolder, QString* error);
