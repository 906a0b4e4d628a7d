// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dialogs/QtDialogHost.h"

#include "core/common/FileHelpers.h"
#include "core/common/Mnemonics.h"
#include "desktop/dialogs/DesktopNotifications.h"
#include "desktop/dialogs/Sound.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

namespace
{

QMessageBox::Icon iconFor(qint16 code)
{
    switch (code) {
    case 0:
        return QMessageBox::Information;
    case 1:
        return QMessageBox::Warning;
    case 2:
        return QMessageBox::Critical;
    case 3:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

// The program's texts break their lines with carriage returns, which a label shows as nothing.
QString shownLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QAbstractButton* addButton(QMessageBox& box, const QString& caption, QMessageBox::ButtonRole role)
{
    return caption.isEmpty() ? nullptr : box.addButton(caption, role);
}

// Each button of a box gets a letter of its own that Alt presses, as the window's buttons have.
void underlineLetters(const QList<QAbstractButton*>& buttons)
{
    QList<QAbstractButton*> shown;
    QStringList captions;
    for (QAbstractButton* button : buttons) {
        if (button) {
            shown << button;
            captions << Mnemonics::plain(button->text());
        }
    }
    const QStringList marked = Mnemonics::assign(captions);
    for (qsizetype i = 0; i < shown.size(); ++i)
        shown.at(i)->setText(marked.at(i));
}

// The program's one main window, which every box and dialog belongs to once it exists: they
// then stay over it, centred on it, without minimise and maximise buttons of their own.
QWidget* mainWindow()
{
    QWidget* hidden = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget)) {
            if (window->isVisible())
                return window;
            hidden = window;
        }
    }
    return hidden;
}

// A box shown right after the window was shown would be centred on where the window was before
// the window manager placed it: wait a little for the window to be on screen first.
QWidget* placedMainWindow()
{
    QWidget* window = mainWindow();
    if (window && window->isVisible() && window->windowHandle()) {
        QElapsedTimer clock;
        clock.start();
        while (!window->windowHandle()->isExposed() && clock.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    }
    return window;
}

// A message box that Escape and its window's close button dismiss without pressing any of its
// buttons: a cancel button here may open a page (the first-run notes' "FAQ"), so dismissing
// must mean "none of these". Enter still presses the default (action) button.
class MessageBox : public QMessageBox
{
public:
    explicit MessageBox(QWidget* parent) : QMessageBox(parent)
    {
        // A title and a close button only: a box is neither minimised nor maximised.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
    }

    bool dismissed() const { return m_dismissed; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            dismiss();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        event->accept();
        if (isVisible())
            dismiss();
    }

private:
    void dismiss()
    {
        m_dismissed = true;
        QDialog::done(QDialog::Rejected);
    }

    bool m_dismissed = false;
};

// An open dialog that hands back a package as one item instead of entering it, whether the
// user confirms it while selected or double-clicks it.
class PackageOpenDialog : public QFileDialog
{
public:
    explicit PackageOpenDialog(const FileDialogRequest& request)
        : QFileDialog(placedMainWindow(), request.title, request.startFolder)
    {
        connect(this, &QFileDialog::directoryEntered, this, [this](const QString& folder) {
            if (FileHelpers::isPackage(FileItem(folder)))
                choosePackage(folder);
        });
    }

    std::optional<FileItem> chosen() const
    {
        if (result() != Accepted)
            return std::nullopt;
        if (m_package)
            return m_package;
        const QStringList files = selectedFiles();
        return files.isEmpty() ? std::nullopt : std::optional<FileItem>(FileItem(files.constFirst()));
    }

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && FileHelpers::isPackage(FileItem(files.constFirst())))
            choosePackage(files.constFirst());
        else
            QFileDialog::accept();
    }

private:
    void choosePackage(const QString& path)
    {
        m_package = FileItem(path);
        done(Accepted);
    }

    std::optional<FileItem> m_package;
};

// The program declares no file types: "any" and "" let every item through.
void applyFilter(QFileDialog& dialog, const QString& filter)
{
    if (!filter.isEmpty() && filter.compare(QLatin1String("any"), Qt::CaseInsensitive) != 0)
        dialog.setNameFilter(filter);
}

// The platform's dialog where it has one (GTK, KDE or the desktop portal), with its bookmarks
// and recent places; Qt's own only when the application says so.
void prepare(QFileDialog& dialog, const FileDialogRequest& request)
{
    dialog.setWindowModality(Qt::ApplicationModal);
    applyFilter(dialog, request.filter);
}

} // namespace

int QtDialogHost::messageBox(const MessageBoxRequest& request)
{
    MessageBox box(placedMainWindow());
    box.setIcon(iconFor(request.icon));
    box.setWindowTitle(QString());
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* action = request.btnAct.isEmpty()
                                  ? box.addButton(QMessageBox::Ok)
                                  : box.addButton(request.btnAct, QMessageBox::AcceptRole);
    QAbstractButton* cancel = addButton(box, request.btnCancel, QMessageBox::RejectRole);
    QAbstractButton* alternate = addButton(box, request.btnAlt, QMessageBox::ActionRole);
    underlineLetters({action, cancel, alternate});
    box.setDefaultButton(qobject_cast<QPushButton*>(request.cancelIsDefault && cancel ? cancel : action));
    box.setText(shownLines(request.message));
    box.setInformativeText(shownLines(request.explanation));
    // Explanations can hold a reply from the web site or a system message: show them as they
    // stand, never as markup with links.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

    QAbstractButton* pressed = box.clickedButton();
    if (box.dismissed() || pressed == nullptr)
        return 0;
    if (pressed == action)
        return 1;
    if (pressed == cancel)
        return 2;
    return pressed == alternate ? 3 : 0;
}

void QtDialogHost::showAlert(const QString& message)
{
    MessageBox box(placedMainWindow());
    box.setWindowTitle(QString());
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    underlineLetters({box.addButton(QMessageBox::Ok)});
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

std::optional<FileItem> QtDialogHost::openFile(const FileDialogRequest& request)
{
    PackageOpenDialog dialog(request);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.exec();
    return dialog.chosen();
}

std::optional<FileItem> QtDialogHost::saveFile(const FileDialogRequest& request)
{
    QFileDialog dialog(placedMainWindow(), request.title, request.startFolder);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileItem(dialog.selectedFiles().constFirst());
}

std::optional<FileItem> QtDialogHost::chooseFolder(const FileDialogRequest& request)
{
    QFileDialog dialog(placedMainWindow(), request.title, request.startFolder);
    prepare(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (request.titleForFolder) {
        // The folder chosen is the one selected, or the one the dialog is in when none is.
        const auto follow = [&dialog, &request](const QString& folder) {
            if (!folder.isEmpty())
                dialog.setWindowTitle(request.titleForFolder(folder));
        };
        QObject::connect(&dialog, &QFileDialog::currentChanged, &dialog, follow);
        QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, follow);
        follow(request.startFolder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return FileItem(dialog.selectedFiles().constFirst());
}

void QtDialogHost::notify(const QString& summary, const QString& body, const std::function<void()>& onOpen)
{
    if (!m_notifications)
        m_notifications =
            new DesktopNotifications(QDBusConnection::sessionBus(), QCoreApplication::instance());
    m_notifications->notify(summary, body, onOpen);
}

void QtDialogHost::beep()
{
    QApplication::beep();
}

void QtDialogHost::playSound(const Sound& sound, bool overlap)
{
    // Where no sound service answers (no audio device, no running service), the user still
    // hears that something happened.
    if (!m_sound.play(sound, overlap))
        beep();
}

bool QtDialogHost::soundPlaying(const Sound& sound)
{
    return m_sound.playing(sound);
}
