// SPDX-License-Identifier: GPL-3.0-or-later
// How the window's controls look on the user's desktop: colours from the desktop's palette,
// fonts that fit the designed rectangles.

#include "desktop/window/WindowLook.h"

#include "core/common/Mnemonics.h"
#include "desktop/window/AnchorPane.h"
#include "desktop/window/KeyboardAccess.h"
#include "desktop/window/TextFit.h"
#include "desktop/window/WindowControls.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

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

void WindowLook::applyTextColours(const WindowControls& c)
{
    for (QWidget* field : {static_cast<QWidget*>(c.catalogueField), static_cast<QWidget*>(c.titleField),
                           static_cast<QWidget*>(c.searchField), static_cast<QWidget*>(c.replacementField)})
        field->setPalette(desktopPalette(field, QPalette::Text, QPalette::Base));
    for (QLabel* label :
         {c.infoLabel, c.titleLabel, c.searchLabel, c.versionLabel, c.buildLabel, c.programNameLabel})
        label->setPalette(desktopPalette(label, QPalette::WindowText, QPalette::Window));

    // The selection shows only while the area has the focus.
    QPalette area = desktopPalette(c.resultArea, QPalette::Text, QPalette::Base);
    area.setColor(QPalette::Inactive, QPalette::Highlight, area.color(QPalette::Active, QPalette::Base));
    area.setColor(QPalette::Inactive, QPalette::HighlightedText,
                  area.color(QPalette::Active, QPalette::Text));
    c.resultArea->setPalette(area);
}

void WindowLook::fitFonts(const WindowControls& c, const AnchorPane& pane)
{
    const struct {
        QWidget* control;
        QStringList texts;
        int pixels; // 0: the desktop's size
        bool bold;
    } controls[] = {
        {c.infoLabel, {c.infoLabel->text()}, 0, false},
        {c.titleLabel, {Mnemonics::plain(c.titleLabel->text())}, 0, false},
        {c.searchLabel, {Mnemonics::plain(c.searchLabel->text())}, 0, false},
        {c.openButton,
         {Mnemonics::plain(KeyboardAccess::openButtonCaption(true)),
          Mnemonics::plain(KeyboardAccess::openButtonCaption(false))},
         0,
         false},
        {c.saveButton, {Mnemonics::plain(c.saveButton->text())}, 0, false},
        {c.copyButton, {Mnemonics::plain(c.copyButton->text())}, 0, false},
        {c.pagePopup, itemsOf(c.pagePopup), 0, false},
        {c.versionLabel, {c.versionLabel->text()}, 10, true},
        {c.buildLabel, {c.buildLabel->text()}, 10, true},
        {c.programNameLabel, {c.programNameLabel->text()}, 10, true},
    };
    // The refresh button's pencil is a symbol of the design's size, whatever the desktop's font.
    c.refreshButton->setFont(designFont(c.refreshButton, 16, false));
    for (const auto& fit : controls) {
        const QSize room = textRoom(fit.control, pane.designRect(fit.control).size());
        fit.control->setFont(fittedFont(designFont(fit.control, fit.pixels, fit.bold), fit.texts, room,
                                        fit.control == c.infoLabel));
    }
}
