// SPDX-License-Identifier: GPL-3.0-or-later
// The window's side of the pages: the result area, rebuilt when the popup changes or the
// refresh button is pressed, and the copy of its text to the clipboard.

#include "desktop/window/WinMain.h"

#include "core/catalogue/CatalogueText.h"
#include "core/common/FileHelpers.h"
#include "core/common/Localisation.h"
#include "core/pages/PageGenerator.h"
#include "desktop/dialogs/Fncts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLineEdit>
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

// The message without its last paragraph, the one that says the covers folder will open: the
// paragraphs are lines, and blank lines between them go too.
QString withoutLastParagraph(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\r'));
    if (lines.size() < 2)
        return text;
    lines.removeLast();
    while (lines.size() > 1 && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\r'));
}

} // namespace

void WinMain::connectResultView()
{
    connect(PopupMenuTextTL, &QComboBox::currentIndexChanged, this, &WinMain::PopupMenuTextTL_Change);
    connect(PushBtnRafraich, &QPushButton::clicked, this, &WinMain::PushBtnRafraich_Action);
    connect(PushBtnPressPap, &QPushButton::clicked, this, &WinMain::PushBtnPressPap_Action);
}

// The page of the selector, built from the film list and the fields as they read now. It is
// built beside the window's thread, since a page of tens of thousands of films takes tens of
// milliseconds: meanwhile the window keeps drawing, and user input waits for the page.
QString WinMain::RetTextResultTL(qint16 selector)
{
    const PageSettings settings{TextFieldTitre->text(), TextFieldRech->text(), TextFieldRempl->text(),
                                PopupMenuTextTL->itemText(0), PopupMenuTextTL->itemText(1)};
    QString page;
    QStringList alerts; // shown from here: alerts belong to the window's thread
    const std::unique_ptr<QThread> builder(QThread::create([&] {
        page =
            ::RetTextResultTL(Films, settings, selector, [&alerts](const QString& text) { alerts << text; });
    }));
    const Fncts::BusyScope busy;
    QEventLoop waiting;
    connect(builder.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    builder->start();
    waiting.exec(QEventLoop::ExcludeUserInputEvents);
    builder->wait();
    for (const QString& text : alerts)
        Fncts::Alert(text);
    return page;
}

// Replaces the whole text of the result area, as setPlainText would, without holding up the
// window for a large page: user input waits until the text is whole.
void WinMain::setResultText(const QString& text)
{
    if (text.size() <= FillPiece) {
        TextAreaResult->setPlainText(text);
        return;
    }
    TextAreaResult->setPlainText(QString());
    QTextDocument* document = TextAreaResult->document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    const Fncts::BusyScope busy;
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
    TextAreaResult->moveCursor(QTextCursor::Start);
}

void WinMain::PopupMenuTextTL_Change(int index)
{
    setResultText(RetTextResultTL(qint16(index)));
}

void WinMain::PushBtnRafraich_Action()
{
    setResultText(RetTextResultTL(qint16(PopupMenuTextTL->currentIndex())));
}

// The area's text as the page has it: its lines end as the shown text's do (CR in the pages,
// LF in the style sheet), and no-break spaces stay what they are. The area's own plain text
// would give line feeds and plain spaces instead.
QString WinMain::resultText() const
{
    const QChar lineEnd =
        PopupMenuTextTL->currentIndex() == PageStyleSheet ? QLatin1Char('\n') : QLatin1Char('\r');
    QString text = TextAreaResult->document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = lineEnd;
    return text;
}

void WinMain::PushBtnPressPap_Action()
{
    if (!catalogueReadFirst())
        return;
    Fncts::PressPapTxt(resultText());
    Fncts::BeepNbT(1);
    const std::optional<FileItem> covers =
        FichFilmstash ? FichFilmstash->child(CoversFolderName) : std::nullopt;
    const bool opensCovers = covers && covers->exists();
    const QString message = Localisation::Txt_PressPapCopie();
    Fncts::MyDialogBox(opensCovers ? message : withoutLastParagraph(message), QString(),
                       Localisation::Btn_Ok(), QString(), QString(), Fncts::IconNote);
    if (opensCovers)
        Fncts::ShowInFileManager(*covers);
}
