// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/WinMain.h"

#include "core/update/InfoLinks.h"
#include "desktop/update/UpdateCheck.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/TypeCompil.h"

#include <QDesktopServices>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <climits>
#include <functional>

namespace
{

// Hands a control's mouse events to the window's handlers of that control. The press is
// taken when its handler says so, so that the release comes back to the same control.
class ClickableControl : public QObject
{
public:
    struct Handlers {
        std::function<bool(int, int)> mouseDown;
        std::function<void(int, int)> mouseUp;
        std::function<void()> mouseEnter;
        std::function<void()> mouseExit;
    };

    ClickableControl(QWidget* control, Handlers handlers) : QObject(control), m_handlers(std::move(handlers))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const QPoint at = primaryButtonPosition(event);
            return at.x() != NoPosition && m_handlers.mouseDown(at.x(), at.y());
        }
        case QEvent::MouseButtonRelease: {
            const QPoint at = primaryButtonPosition(event);
            if (at.x() == NoPosition)
                return false;
            m_handlers.mouseUp(at.x(), at.y());
            return true;
        }
        case QEvent::KeyPress:
            if (!isActivationKey(static_cast<QKeyEvent*>(event)))
                return false;
            // A key on a focused link is a click on it, at its corner.
            m_handlers.mouseDown(0, 0);
            m_handlers.mouseUp(0, 0);
            return true;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            showFocus(static_cast<QWidget*>(watched), event->type() == QEvent::FocusIn);
            return false;
        case QEvent::Enter:
            m_handlers.mouseEnter();
            return false;
        case QEvent::Leave:
            m_handlers.mouseExit();
            return false;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    static constexpr int NoPosition = INT_MIN;

    static bool isActivationKey(const QKeyEvent* key)
    {
        return !key->isAutoRepeat() &&
               (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space);
    }

    // A link with the focus is underlined, as links are.
    static void showFocus(QWidget* control, bool focused)
    {
        QFont font = control->font();
        font.setUnderline(focused);
        control->setFont(font);
    }

    // The position in the control of an event of the primary button; other buttons are not
    // clicks on a link.
    static QPoint primaryButtonPosition(QEvent* event)
    {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return {NoPosition, NoPosition};
        return mouse->position().toPoint();
    }

    Handlers m_handlers;
};

void pointAt(QWidget* window, const QWidget* control)
{
    if (control->isEnabled())
        window->setCursor(Qt::PointingHandCursor);
}

// Leaving gives the arrow back even when the control was turned off under the pointer (an
// import started from the keyboard), so the hand never stays over the whole window.
void leave(QWidget* window)
{
    window->setCursor(Qt::ArrowCursor);
}

bool press(bool& flag)
{
    flag = true;
    return true;
}

// A click is a press and a release on the same control; the edges count as inside.
bool releaseIsClick(QWidget* window, const QWidget* control, bool& flag, int x, int y)
{
    if (!flag)
        return false;
    flag = false;
    window->setCursor(Qt::ArrowCursor);
    return x >= 0 && x <= control->width() && y >= 0 && y <= control->height();
}

void openAddress(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

} // namespace

void WinMain::attachInfoLabels()
{
    // The links are reached with the Tab key and followed with Enter or Space; a click does
    // not move the focus to them.
    for (QLabel* link : {StaticTextBuild, StaticTextNomProg, StaticTextVersion})
        link->setFocusPolicy(Qt::TabFocus);
    TimerVerMaJ->setSingleShot(true);
    connect(TimerVerMaJ, &QTimer::timeout, this, &WinMain::TimerVerMaJ_Action);

    new ClickableControl(StaticTextVersion,
                         {[this](int x, int y) { return StaticTextVersion_MouseDown(x, y); },
                          [this](int x, int y) { StaticTextVersion_MouseUp(x, y); },
                          [this] { StaticTextVersion_MouseEnter(); },
                          [this] { StaticTextVersion_MouseExit(); }});
    new ClickableControl(StaticTextBuild,
                         {[this](int x, int y) { return StaticTextBuild_MouseDown(x, y); },
                          [this](int x, int y) { StaticTextBuild_MouseUp(x, y); },
                          [this] { StaticTextBuild_MouseEnter(); }, [this] { StaticTextBuild_MouseExit(); }});
    new ClickableControl(StaticTextNomProg,
                         {[this](int x, int y) { return StaticTextNomProg_MouseDown(x, y); },
                          [this](int x, int y) { StaticTextNomProg_MouseUp(x, y); },
                          [this] { StaticTextNomProg_MouseEnter(); },
                          [this] { StaticTextNomProg_MouseExit(); }});
    new ClickableControl(CanCinetrove,
                         {[this](int x, int y) { return CanCinetrove_MouseDown(x, y); },
                          [this](int x, int y) { CanCinetrove_MouseUp(x, y); },
                          [this] { CanCinetrove_MouseEnter(); }, [this] { CanCinetrove_MouseExit(); }});
}

// The version label starts the update check.
bool WinMain::StaticTextVersion_MouseDown(int, int)
{
    return press(OnStxtVersion);
}

void WinMain::StaticTextVersion_MouseUp(int x, int y)
{
    if (releaseIsClick(this, StaticTextVersion, OnStxtVersion, x, y))
        requestVersionFile();
}

void WinMain::StaticTextVersion_MouseEnter()
{
    pointAt(this, StaticTextVersion);
}

void WinMain::StaticTextVersion_MouseExit()
{
    leave(this);
}

// The build label opens the FAQ page.
bool WinMain::StaticTextBuild_MouseDown(int, int)
{
    return press(OnStxtBuild);
}

void WinMain::StaticTextBuild_MouseUp(int x, int y)
{
    if (releaseIsClick(this, StaticTextBuild, OnStxtBuild, x, y))
        openAddress(InfoLinks::FaqPage(UpdateCheck::settings().siteUrl));
}

void WinMain::StaticTextBuild_MouseEnter()
{
    pointAt(this, StaticTextBuild);
}

void WinMain::StaticTextBuild_MouseExit()
{
    leave(this);
}

// The name label opens the maker's site, or with Alt held a new mail to the maker; Ctrl does
// the same, since window managers keep Alt-click for moving windows. The key is read as it is
// at the release, not as the mouse event recorded it.
bool WinMain::StaticTextNomProg_MouseDown(int, int)
{
    return press(OnStxtNomProg);
}

void WinMain::StaticTextNomProg_MouseUp(int x, int y)
{
    if (!releaseIsClick(this, StaticTextNomProg, OnStxtNomProg, x, y))
        return;
    const UpdateCheck::Settings& settings = UpdateCheck::settings();
    if (QGuiApplication::queryKeyboardModifiers() & (Qt::AltModifier | Qt::ControlModifier))
        openAddress(InfoLinks::MailTo(settings.contactMail, StaticTextVersion->text(), Fncts::TypeCompil()));
    else
        openAddress(InfoLinks::HomePage(settings.siteUrl));
}

void WinMain::StaticTextNomProg_MouseEnter()
{
    pointAt(this, StaticTextNomProg);
}

void WinMain::StaticTextNomProg_MouseExit()
{
    leave(this);
}

// The logo opens the catalogue application's page on a download site.
bool WinMain::CanCinetrove_MouseDown(int, int)
{
    return press(OnCanCinetrove);
}

void WinMain::CanCinetrove_MouseUp(int x, int y)
{
    if (releaseIsClick(this, CanCinetrove, OnCanCinetrove, x, y))
        openAddress(InfoLinks::DownloadPage(UpdateCheck::settings().downloadSite));
}

void WinMain::CanCinetrove_MouseEnter()
{
    pointAt(this, CanCinetrove);
}

void WinMain::CanCinetrove_MouseExit()
{
    leave(this);
}
