// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's services the program asks for: the clipboard and the file manager.

#include "desktop/dialogs/Fncts.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace Fncts
{

void PressPapTxt(const QString& text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void ShowInFileManager(const FileItem& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder.path()));
}

} // namespace Fncts
