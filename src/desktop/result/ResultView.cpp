// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/result/ResultView.h"

#include "core/pages/PageGenerator.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/ProgramState.h"

#include "desktop/import/CatalogueSession.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <memory>

namespace
{

// A page of tens of thousands of films is put into the area in pieces of about this many
// characters, each a few milliseconds of work, so that the window keeps drawing and its timers
// keep running meanwhile.
constexpr qsizetype FillPiece = 256 * 1024;

// The area pays for every paragraph it holds far more than for its characters: a long page
// goes in with its lines gathered this many to a paragraph, joined by line separators. The area
// shows them as the same lines, and gives every one of them back as a line feed, just as it
// does for paragraphs.
constexpr int LinesPerParagraph = 64;

// The end of the piece that starts at from: just after a line end, so that the area cuts the
// text into the same lines as it would at once.
qsizetype pieceEnd(const QString& text, qsizetype from)
{
    qsizetype end = from + FillPiece;
    if (end >= text.size())
        return text.size();
    while (end < text.size() && text.at(end - 1) != QLatin1Char('\r') &&
           text.at(end - 1) != QLatin1Char('\n'))
        ++end;
    return end;
}

// The piece with its line ends (the pages' CRs, the style sheet's LFs) made line separators,
// but for every LinesPerParagraph-th, which ends a paragraph. lines counts the line ends met.
QString gatherLines(QStringView piece, qint64& lines)
{
    QString gathered = piece.toString();
    for (QChar& c : gathered) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = ++lines % LinesPerParagraph ? QChar(QChar::LineSeparator) : QChar(QChar::ParagraphSeparator);
    }
    return gathered;
}

} // namespace

ResultView::ResultView(QPlainTextEdit* area, QPushButton* refreshButton, const PageFields& fields,
                       const CatalogueSession& session, const Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_area(area), m_fields(fields), m_session(session), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ResultView"));
    connect(m_fields.popup, &QComboBox::currentIndexChanged, this,
            [this](int index) { show(page(qint16(index))); });
    connect(refreshButton, &QPushButton::clicked, this, &ResultView::showChosenPage);
}

// Built beside the window's thread, since a page of tens of thousands of films takes tens of
// milliseconds: meanwhile the window keeps drawing, and user input waits for the page.
QString ResultView::page(qint16 selector)
{
    const PageSettings settings = m_fields.settings();
    const FilmList& films = m_session.films;
    QString page;
    QStringList alerts; // shown from here: alerts belong to the window's thread
    const std::unique_ptr<QThread> builder(QThread::create([&] {
        page = ::PageText(films, settings, selector, [&alerts](const QString& text) { alerts << text; });
    }));
    const BusyScope busy(m_dialogs.state());
    QEventLoop waiting;
    connect(builder.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    builder->start();
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    builder->wait();
    for (const QString& text : alerts)
        Desktop::alert(text);
    return page;
}

void ResultView::showChosenPage()
{
    show(page(chosenPage()));
}

qint16 ResultView::chosenPage() const
{
    return qint16(m_fields.popup->currentIndex());
}

// Replaces the whole text of the result area, as setPlainText would, without holding up the
// window for a large page: user input waits until the text is whole.
void ResultView::show(const QString& text)
{
    if (text.size() <= FillPiece) {
        m_area->setPlainText(text);
        return;
    }
    m_area->setPlainText(QString());
    QTextDocument* document = m_area->document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    const BusyScope busy(m_dialogs.state());
    qint64 lines = 0;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype to = pieceEnd(text, from);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(gatherLines(QStringView(text).sliced(from, to - from), lines));
        from = to;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    m_area->moveCursor(QTextCursor::Start);
}

// The area's own plain text would give line feeds and plain spaces instead.
QString ResultView::shownText() const
{
    const QChar lineEnd = chosenPage() == PageStyleSheet ? QLatin1Char('\n') : QLatin1Char('\r');
    QString text = m_area->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = lineEnd;
    return text;
}
