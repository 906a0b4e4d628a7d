// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's services the program asks for: the clipboard and the file manager.

#include "desktop/dialogs/DesktopServices.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace Desktop
{

void copyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

void showInFileManager(const FileItem& folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder.path()));
}

} // namespace Desktop
