// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader met in a catalogue file besides its films: whether it looked like an XML
// property list at all, and whether it ended the way a whole one ends. The reader reads every
// file the same way whatever it finds; these findings let the callers refuse, or warn before,
// publishing a catalogue caught half-written or one that is not a catalogue.
#pragma once

#include <QByteArrayView>
#include <QString>

// What the start of the file showed.
enum class CatalogueKind {
    NotRead,            // no catalogue read yet (or the run was stopped)
    XmlPropertyList,    // an XML declaration or a <plist> element near its start
    Empty,              // no byte, or nothing but blanks
    BinaryPropertyList, // "bplist" at its start
    Utf16WithBom,       // a UTF-16 byte-order mark
    Utf16WithoutBom,    // every other byte zero
    Other,              // anything else
};

struct CatalogueFindings {
    CatalogueKind kind = CatalogueKind::NotRead;
    bool unclosedRecord = false;  // a "<dict>" that no "</dict>" closes
    bool missingPlistEnd = false; // the text does not end with "</plist>" (blanks aside)
    qint64 films = 0;

    // Publishing these films could replace a good site with a partial or empty one.
    bool flagged() const;
    // A whole property list that holds no film: published, with a warning.
    bool noFilm() const { return !flagged() && kind == CatalogueKind::XmlPropertyList && films == 0; }
    // One English line for the export tool, "" when there is nothing to say, for example:
    // "ends inside a record that is never closed and without its closing </plist> (1 508 films
    // read): the file looks cut short"
    QString description() const;
};

// How far from the start of the file, after a byte-order mark and blanks, the XML declaration
// or the <plist> element is looked for.
constexpr qsizetype CatalogueHeadSize = 1024;

// The kind of a catalogue file from its first bytes (CatalogueHeadSize after the blanks are
// enough; more are ignored). An empty text is CatalogueKind::Empty.
CatalogueKind CatalogueKindOf(QByteArrayView head);

// Whether the text ends with "</plist>", any letter case, trailing blanks aside.
bool EndsWithPlistClose(QByteArrayView text);

// A title as a message names it: at most 80 characters, the 80th being "…" when it was cut.
QString TitleForMessage(const QString& title);
