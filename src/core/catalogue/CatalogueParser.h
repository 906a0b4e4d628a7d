// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/catalogue/FilmList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

// The catalogue "DVD.plist" is scanned as UTF-8 bytes, not read as XML: every "<dict>" outside
// an earlier record starts a film record, which ends at its matching "</dict>", and four keys
// are copied out of it. Markers are ASCII and found whatever their letter case. Positions are
// byte offsets from 0; -1 means not found.

// Set by another thread to end a run at its next yield point (between two whole records, or
// while the end of a record is searched). Null means the run cannot be stopped.
using StopFlag = std::atomic<bool>;

// The first occurrence of the ASCII marker in text at or after from, ignoring ASCII letter case.
qsizetype FindMarker(QByteArrayView text, QByteArrayView marker, qsizetype from);

// Matches of "<dict>" found while scanning for the end of records that were never closed, so
// that a catalogue full of unclosed records is still scanned once, not once per record. Kept
// as a sorted array: they are added in batches and mostly looked up in increasing order, which
// a cursor makes cheap even for millions of them.
class DictMatches
{
public:
    void record(qsizetype start, qsizetype end) { m_matches.emplace_back(start, end), m_sorted = false; }
    // The end recorded for the "<dict>" at start, or -1 when none is.
    qsizetype endOf(qsizetype start);

private:
    std::vector<std::pair<qsizetype, qsizetype>> m_matches;
    bool m_sorted = true;
    size_t m_cursor = 0;
};

// The position of the "</dict>" that matches the "<dict>" at start, counting nested pairs, or
// start itself when there is none. Returns -1 only when stopped.
qsizetype MatchingDictClose(QByteArrayView text, qsizetype start, DictMatches* known = nullptr,
                            const StopFlag* stop = nullptr);

// The value of "<key>KEY</key>" in the record: what follows the key tag up to the first
// closeTag, once line ends and tabs are removed, provided it starts with openTag. Else "".
QString ValueAfterKey(QByteArrayView record, QByteArrayView key, QByteArrayView openTag,
                      QByteArrayView closeTag);

// A title with its leading and trailing spaces dropped and runs of spaces made single.
QString TidyTitle(QString text);

// Told, after each record, the position before which the text will not be read again.
using ConsumedFn = std::function<void(qsizetype upTo)>;

// Appends the films of the catalogue text to the list; lastRecord receives the text of the last
// record cut. Returns false when the stop flag ended the run (no half film is ever appended).
// A finished run also tells, in films.findings, what the text looked like (see CatalogueFindings).
bool ParseCatalogueText(const QByteArray& source, FilmList& films, QByteArray* lastRecord = nullptr,
                        const StopFlag* stop = nullptr, const ConsumedFn& consumed = {});
