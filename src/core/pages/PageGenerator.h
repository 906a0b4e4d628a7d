// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/catalogue/FilmList.h"
#include "core/pages/PageSettings.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Which text PageText builds; the value is the position of the item in the popup menu.
enum PageSelector : qint16 { PageTable = 0, PageList = 1, PageStyleSheet = 2 };

// Shows a plain one-button alert; the window passes its own, the export tool writes to stderr.
using AlertFn = std::function<void(const QString& text)>;

// The table page, the list page or the style sheet built from the films and the settings.
// Pages end every line with a CR; the style sheet with an LF and a final tab. The three forms
// below give the same text: as a QString, as its UTF-8 bytes, or streamed in UTF-8 chunks.
QString PageText(const FilmList& films, const PageSettings& settings, qint16 selector, const AlertFn& alert);
QByteArray PageBytes(const FilmList& films, const PageSettings& settings, qint16 selector,
                     const AlertFn& alert);

// Receives the next bytes of a streamed page; returns false when they could not be taken (the
// rest of the page is then still built but not handed over).
using PageSink = std::function<bool(const char* data, qsizetype size)>;

// Builds the page in chunks of about chunkSize bytes, each handed to sink in order, so that a
// page of millions of films never lies whole in memory. False when the sink refused a chunk.
bool WritePage(const FilmList& films, const PageSettings& settings, qint16 selector, const AlertFn& alert,
               const PageSink& sink, qsizetype chunkSize = 1 << 20);

// The film count in groups of three digits separated by one space: 1234 gives "1 234".
QString FormatFilmCount(qint64 count);
