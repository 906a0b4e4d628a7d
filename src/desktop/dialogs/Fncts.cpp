// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dialogs/Fncts.h"

#include "desktop/dialogs/DialogHost.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>

namespace Fncts
{

bool DrapMenu = false; // the window's Open makes the program idle
bool DrapDiagBox = false;
QStringConverter::Encoding DefAppEncod = QStringConverter::Utf8;

namespace
{

// While a dialog is up: a dialog is marked open, the pointer is the arrow and the menus see
// the program busy. Everything is put back when the scope ends, also when the dialog throws,
// so that a failed dialog never leaves the window disabled.
class DialogScope
{
public:
    DialogScope() : m_drapMenu(DrapMenu), m_drapDiagBox(DrapDiagBox)
    {
        DrapDiagBox = true;
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        DrapMenu = false;
    }
    ~DialogScope()
    {
        DrapMenu = m_drapMenu;
        QGuiApplication::restoreOverrideCursor();
        DrapDiagBox = m_drapDiagBox;
    }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

private:
    const bool m_drapMenu;
    const bool m_drapDiagBox;
};

// The user's documents folder. A Linux account may have no "Documents" folder; its documents
// then live in the home folder, as xdg-user-dirs has it. The program's own folder (read-only
// once installed) serves only when neither exists.
QString startFolderWithoutItem()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists())
        return documents;
    const QString home = QDir::homePath();
    if (QDir(home).exists() && home != QDir::rootPath())
        return home;
    return QCoreApplication::applicationDirPath();
}

// Where a file dialog starts and, for the save dialog, the name it proposes.
FileDialogRequest fileRequest(const std::optional<FileItem>& initial, const QString& title,
                              const QString& filter, const QString& suggestedName)
{
    FileDialogRequest request{title, filter, QString(), suggestedName};
    const std::optional<FileItem> parent = initial ? initial->parent() : std::nullopt;
    if (initial && DossPasPack_f(*initial)) {
        request.startFolder = initial->path();
    } else if (parent) {
        request.startFolder = parent->path();
        request.proposedName = initial->name();
    } else {
        request.startFolder = startFolderWithoutItem();
    }
    return request;
}

} // namespace

qint16 MyDialogBox(const QString& message, const QString& explanation, const QString& btnAct,
                   const QString& btnCancel, const QString& btnAlt, qint16 icon)
{
    DialogScope scope;
    if (btnAct.isEmpty())
        Alert(QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"));
    const MessageBoxRequest request{
        message.isEmpty() ? QStringLiteral(" ") : message, explanation, btnAct, btnCancel, btnAlt, icon};
    return qint16(dialogHost().messageBox(request));
}

void Alert(const QString& message)
{
    dialogHost().alert(message);
}

std::optional<FileItem> MyDialogLoad(const std::optional<FileItem>& initial, const QString& title,
                                     const QString& filter)
{
    DialogScope scope;
    return dialogHost().openFile(fileRequest(initial, title, filter, QString()));
}

std::optional<FileItem> MyDialogSave(const std::optional<FileItem>& initial, const QString& title,
                                     const QString& filter, const QString& suggestedName)
{
    DialogScope scope;
    return dialogHost().saveFile(fileRequest(initial, title, filter, suggestedName));
}

} // namespace Fncts
