// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/result/ClipboardCopy.h"

#include "core/catalogue/CatalogueText.h"
#include "core/common/Localisation.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/Dialogs.h"

#include "desktop/import/CatalogueSession.h"
#include "desktop/import/ImportRun.h"
#include "desktop/result/ResultView.h"

#include <QPushButton>

namespace
{

// The message without its last paragraph, the one that says the covers folder will open: the
// paragraphs are lines, and blank lines between them go too.
QString withoutLastParagraph(const QString& text)
{
    // The message's lines end with CR, so splitting on CR yields its paragraphs and the blank
    // lines between them; for example "A\r\rB" gives "A", "", "B".
    QStringList lines = text.split(QLatin1Char('\r'));
    // A one-line message has no last paragraph to drop and is returned whole.
    if (lines.size() < 2)
        return text;
    lines.removeLast();
    // With "A", "" left after dropping "B", the blank line goes too, giving "A"; at least one line
    // always remains.
    while (lines.size() > 1 && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\r'));
}

} // namespace

ClipboardCopy::ClipboardCopy(QPushButton* copyButton, ResultView& view, ImportRun& import,
                             const CatalogueSession& session, const Dialogs& dialogs, QObject* parent)
    : QObject(parent), m_view(view), m_import(import), m_session(session), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ClipboardCopy"));
    connect(copyButton, &QPushButton::clicked, this, &ClipboardCopy::copyShownPage);
}

void ClipboardCopy::copyShownPage()
{
    // When readFirst fails, nothing is copied and no message is shown.
    if (!m_import.readFirst())
        return;
    Desktop::copyToClipboard(m_view.shownText());
    Desktop::beep(1);
    const std::optional<FileItem> covers =
        m_session.package ? m_session.package->child(CoversFolderName) : std::nullopt;
    // The folder is opened only if the package has a covers child that exists; otherwise the
    // message loses its last paragraph, which announces that opening.
    const bool opensCovers = covers && covers->exists();
    const QString message = Localisation::Txt_PressPapCopie();
    m_dialogs.showMessage(opensCovers ? message : withoutLastParagraph(message), QString(),
                          Localisation::Btn_Ok(), QString(), QString(), Desktop::IconNote);
    if (opensCovers)
        Desktop::showInFileManager(*covers);
}
