// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dialogs/Dialogs.h"

#include "core/common/FileHelpers.h"
#include "desktop/dialogs/DesktopServices.h"
#include "desktop/dialogs/DialogHost.h"
#include "desktop/dialogs/ProgramState.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QStandardPaths>

namespace
{

// While a dialog is up: a dialog is marked open, the pointer is the arrow and the menus see
// the program busy. Everything is put back when the scope ends, also when the dialog throws,
// so that a failed dialog never leaves the window disabled.
class DialogScope
{
public:
    explicit DialogScope(ProgramState& state)
        : m_state(state), m_idleBefore(state.idle()), m_dialogUpBefore(state.dialogUp())
    {
        state.setDialogUp(true);
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        state.holdIdle(false);
    }
    ~DialogScope()
    {
        m_state.holdIdle(m_idleBefore);
        QGuiApplication::restoreOverrideCursor();
        m_state.setDialogUp(m_dialogUpBefore);
    }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

private:
    ProgramState& m_state;
    const bool m_idleBefore;
    const bool m_dialogUpBefore;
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
    FileDialogRequest request{title, filter, QString(), suggestedName, {}};
    const std::optional<FileItem> parent = initial ? initial->parent() : std::nullopt;
    if (initial && FileHelpers::isPlainFolder(*initial)) {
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

qint16 Dialogs::showMessage(const QString& message, const QString& explanation, const QString& btnAct,
                            const QString& btnCancel, const QString& btnAlt, qint16 icon,
                            EnterPresses enterPresses) const
{
    DialogScope scope(m_state);
    if (btnAct.isEmpty())
        Desktop::alert(QStringLiteral("Error !\nPlease contact the authors.\nMy DialogBox, BtnAct = ''"));
    const MessageBoxRequest request{message.isEmpty() ? QStringLiteral(" ") : message,
                                    explanation,
                                    btnAct,
                                    btnCancel,
                                    btnAlt,
                                    icon,
                                    enterPresses == EnterPresses::Cancel && !btnCancel.isEmpty()};
    return qint16(Desktop::dialogHost().messageBox(request));
}

std::optional<FileItem> Dialogs::openDialog(const std::optional<FileItem>& initial, const QString& title,
                                            const QString& filter) const
{
    DialogScope scope(m_state);
    return Desktop::dialogHost().openFile(fileRequest(initial, title, filter, QString()));
}

std::optional<FileItem> Dialogs::saveDialog(const std::optional<FileItem>& initial, const QString& title,
                                            const QString& filter, const QString& suggestedName) const
{
    DialogScope scope(m_state);
    return Desktop::dialogHost().saveFile(fileRequest(initial, title, filter, suggestedName));
}

std::optional<FileItem>
Dialogs::folderDialog(const std::optional<FileItem>& initial, const QString& title,
                      const std::function<QString(const QString&)>& titleForFolder) const
{
    DialogScope scope(m_state);
    FileDialogRequest request = fileRequest(initial, title, QStringLiteral("any"), QString());
    request.proposedName.clear(); // a folder dialog proposes no name
    request.titleForFolder = titleForFolder;
    if (titleForFolder)
        request.title = titleForFolder(request.startFolder);
    return Desktop::dialogHost().chooseFolder(request);
}

void Desktop::nameProgressDialog(QProgressDialog& dialog, const QString& work)
{
    dialog.setWindowTitle(work);
    dialog.setAccessibleName(work);
    auto* bar = new QProgressBar(&dialog);
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setAccessibleName(QCoreApplication::translate("Dialogs", "Avancement : %1").arg(work));
    dialog.setBar(bar); // the dialog takes it, and its range and value
}
