// SPDX-License-Identifier: GPL-3.0-or-later
// The buffer a page is written into as UTF-8, and the ways a value is written into it: as text,
// inside an attribute, as a search link's query or as an image source. Whatever a value holds,
// it reaches the page as text, never as markup.
#pragma once

#include "core/pages/PageGenerator.h"

#include <QByteArray>
#include <QStringView>

class PageOut
{
public:
    // With a sink, the buffer is handed over whenever it is full; without, it grows.
    PageOut(const PageSink* sink, qsizetype reserve);

    void bytes(const char* data, qsizetype n);
    template <qsizetype N> void literal(const char (&text)[N]) { bytes(text, N - 1); }
    void bytes(const QByteArray& data) { bytes(data.constData(), data.size()); }

    // Text as it is, markup included (the page's own lines).
    void markup(QStringView s);
    // A value as text: "<" and ">" as references, and an "&" that begins no reference as
    // "&amp;". With inAttribute, a double quote as "&quot;" too.
    void value(QStringView s, bool inAttribute = false);
    // The title as the query part of a search link: its character references decoded, then the
    // characters that would end or change the query written %XX, every other character as it
    // is, and each space replaced by replacement (already fit for the attribute).
    void linkTitle(QStringView title, const QByteArray& replacement);
    // The cover name as an image source: "%", "#" and "?", which a browser takes for an escape,
    // a fragment or a query, written %XX; then as a value in an attribute.
    void imageSource(QStringView cover);

    // Hands what is left to the sink; false when the sink refused some of it.
    bool flush();
    QByteArray take();

private:
    // Room for n more bytes at the returned position; done(end) records what was written.
    char* room(qsizetype n);
    void done(char* end);

    const PageSink* m_sink;
    QByteArray m_buffer;
    qsizetype m_used = 0;
    bool m_ok = true;
};

// A value as PageOut::value writes it, for the page's own lines and the settings.
QString EscapedValue(QStringView s, bool inAttribute = false);
