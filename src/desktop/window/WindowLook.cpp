// SPDX-License-Identifier: GPL-3.0-or-later
// How the window's controls look on the user's desktop: colours from the desktop's palette.

#include "desktop/window/WindowLook.h"

#include "desktop/window/WindowControls.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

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
