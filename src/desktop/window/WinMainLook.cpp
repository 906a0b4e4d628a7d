// SPDX-License-Identifier: GPL-3.0-or-later
// How the window's controls look on the user's desktop: colours from the desktop's palette,
// fonts that fit the designed rectangles.

#include "desktop/window/WinMain.h"

#include "core/common/Mnemonics.h"
#include "desktop/window/AnchorPane.h"
#include "desktop/window/KeyboardAccess.h"
#include "desktop/window/TextFit.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>

namespace
{

QColor halfway(const QColor& a, const QColor& b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// The desktop's colours for that control, light or dark scheme alike. A turned-off control must
// look turned off: where the palette draws disabled text in the enabled colour, it is drawn
// half-way to the background instead.
QPalette desktopPalette(const QWidget* control, QPalette::ColorRole text, QPalette::ColorRole background)
{
    QPalette palette = QApplication::palette(control);
    const QColor enabled = palette.color(QPalette::Active, text);
    if (palette.color(QPalette::Disabled, text) == enabled)
        palette.setColor(QPalette::Disabled, text,
                         halfway(enabled, palette.color(QPalette::Active, background)));
    return palette;
}

// A font given in the design's sizes: the design measures text in the same points as the
// control rectangles, one point to a pixel.
QFont designFont(const QWidget* control, int pixels, bool bold)
{
    QFont font = QApplication::font(control);
    if (pixels > 0)
        font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QStringList itemsOf(const QComboBox* popup)
{
    QStringList items;
    for (int i = 0; i < popup->count(); ++i)
        items << popup->itemText(i);
    return items;
}

} // namespace

void WinMain::applyTextColours()
{
    for (QWidget* field : {static_cast<QWidget*>(m_catalogueField), static_cast<QWidget*>(m_titleField),
                           static_cast<QWidget*>(m_searchField), static_cast<QWidget*>(m_replacementField)})
        field->setPalette(desktopPalette(field, QPalette::Text, QPalette::Base));
    for (QLabel* label :
         {m_infoLabel, m_titleLabel, m_searchLabel, m_versionLabel, m_buildLabel, m_programNameLabel})
        label->setPalette(desktopPalette(label, QPalette::WindowText, QPalette::Window));

    // The selection shows only while the area has the focus.
    QPalette area = desktopPalette(m_resultArea, QPalette::Text, QPalette::Base);
    area.setColor(QPalette::Inactive, QPalette::Highlight, area.color(QPalette::Active, QPalette::Base));
    area.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  area.color(QPalette::Active, QPalette::Text));
    m_resultArea->setPalette(area);
}

void WinMain::fitFonts()
{
    const struct {
        QWidget* control;
        QStringList texts;
        int pixels; // 0: the desktop's size
        bool bold;
    } controls[] = {
        {m_infoLabel, {m_infoLabel->text()}, 0, false},
        {m_titleLabel, {Mnemonics::plain(m_titleLabel->text())}, 0, false},
        {m_searchLabel, {Mnemonics::plain(m_searchLabel->text())}, 0, false},
        {m_openButton,
         {Mnemonics::plain(KeyboardAccess::openButtonCaption(true)),
          Mnemonics::plain(KeyboardAccess::openButtonCaption(false))},
         0,
         false},
        {m_saveButton, {Mnemonics::plain(m_saveButton->text())}, 0, false},
        {m_copyButton, {Mnemonics::plain(m_copyButton->text())}, 0, false},
        {m_pagePopup, itemsOf(m_pagePopup), 0, false},
        {m_versionLabel, {m_versionLabel->text()}, 10, true},
        {m_buildLabel, {m_buildLabel->text()}, 10, true},
        {m_programNameLabel, {m_programNameLabel->text()}, 10, true},
    };
    // The refresh button's pencil is a symbol of the design's size, whatever the desktop's font.
    m_refreshButton->setFont(designFont(m_refreshButton, 16, false));
    for (const auto& c : controls) {
        const QSize room = textRoom(c.control, m_pane->designRect(c.control).size());
        c.control->setFont(
            fittedFont(designFont(c.control, c.pixels, c.bold), c.texts, room, c.control == m_infoLabel));
    }
}

// The desktop may change its colours or its font while the program runs.
void WinMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (m_restyling)
        return;
    const QScopedValueRollback<bool> restyling(m_restyling, true);
    if (event->type() == QEvent::PaletteChange)
        applyTextColours();
    else if (event->type() == QEvent::FontChange)
        fitFonts();
}
