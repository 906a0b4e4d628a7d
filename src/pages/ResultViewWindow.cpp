// The window's side of the pages: the result area, rebuilt when the popup changes or the
// refresh button is pressed, and the copy of its text to the clipboard.

#include "window/WinMain.h"

#include "catalogue/CatalogueText.h"
#include "common/FileHelpers.h"
#include "common/Localisation.h"
#include "dialogs/Fncts.h"
#include "pages/PageGenerator.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// A page of tens of thousands of films is put into the area in pieces of about this many
// characters, each a few milliseconds of work, so that the window keeps drawing and its timers
// keep running meanwhile.
constexpr qsizetype FillPiece = 128 * 1024;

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

} // namespace

void WinMain::connectResultView()
{
    connect(PopupMenuTextTL, &QComboBox::currentIndexChanged, this, &WinMain::PopupMenuTextTL_Change);
    connect(PushBtnRafraich, &QPushButton::clicked, this, &WinMain::PushBtnRafraich_Action);
    connect(PushBtnPressPap, &QPushButton::clicked, this, &WinMain::PushBtnPressPap_Action);
}

// The page of the selector, built from the film list and the fields as they read now.
QString WinMain::RetTextResultTL(qint16 selector)
{
    const PageSettings settings{TextFieldTitre->text(), TextFieldRech->text(), TextFieldRempl->text(),
                                PopupMenuTextTL->itemText(0), PopupMenuTextTL->itemText(1)};
    return ::RetTextResultTL(Films, settings, selector, [](const QString& text) { Fncts::Alert(text); });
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
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype to = pieceEnd(text, from);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text.sliced(from, to - from));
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

void WinMain::PushBtnPressPap_Action()
{
    Fncts::PressPapTxt(TextAreaResult->toPlainText());
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(Localisation::Txt_PressPapCopie(), QString(), Localisation::Btn_Ok(), QString(),
                       QString(), Fncts::IconNote);
    const std::optional<FileItem> covers =
        FichFilmstash ? FichFilmstash->child(CoversFolderName) : std::nullopt;
    if (covers && covers->exists())
        Fncts::ShowInFileManager(*covers);
}
