// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drawings (SVG) among the covers. A drawing is a document: opened at its own address in a
// browser it runs the scripts it holds and fetches what it names. Only an inert drawing is
// published: no script, no event attribute, no reference to anything outside itself and no
// foreignObject (which may hold a web page).

#include <QByteArray>
#include <QString>

// Whether a browser takes the file of that name for a drawing (".svg" or ".svgz", any case).
bool IsDrawingName(const QString& name);

// Whether the drawing's text is inert as above. A compressed drawing (.svgz), a text that is not
// well-formed XML, a document type declaring entities and a processing instruction (a style
// sheet that may transform the drawing) are not: they cannot be told inert. why receives the
// reason in a few words when it is not.
bool IsInertDrawing(const QByteArray& svg, QString* why = nullptr);
