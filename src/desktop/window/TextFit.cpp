// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/TextFit.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

namespace
{

// Floors below which a font is not shrunk: 6 points, or 8 pixels for a font sized in pixels.
constexpr qreal SmallestPointSize = 6;
constexpr int SmallestPixelSize = 8;

// Takes one step off the font: half a point, or one pixel when pixelSize() is positive, that is,
// for a font sized in pixels. It returns false at the floor, which ends the loop in fittedFont.
// Example: 9 points becomes 8.5; 10 pixels becomes 9.
bool shrink(QFont& font)
{
    if (font.pixelSize() > 0) {
        if (font.pixelSize() <= SmallestPixelSize)
            return false;
        font.setPixelSize(font.pixelSize() - 1);
        return true;
    }
    if (font.pointSizeF() <= SmallestPointSize)
        return false;
    font.setPointSizeF(font.pointSizeF() - 0.5);
    return true;
}

} // namespace

bool textsFit(const QFont& font, const QStringList& texts, QSize room, bool wrap)
{
    const QFontMetricsF metrics(font);
    for (const QString& text : texts) {
        if (wrap) {
            // The height of 1e6 lets every wrapped line be measured. The width can still exceed
            // the room when one word is longer than a line.
            const QRectF needed =
                metrics.boundingRect(QRectF(0, 0, room.width(), 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
            if (needed.width() > room.width() || needed.height() > room.height())
                return false;
        } else if (metrics.horizontalAdvance(text) > room.width() || metrics.height() > room.height()) {
            return false;
        }
    }
    // Also true for an empty list.
    return true;
}

QFont fittedFont(QFont font, const QStringList& texts, QSize room, bool wrap)
{
    // Stops at the first size that fits, or at the floor; at the floor the font is returned even
    // though the texts still do not fit.
    while (!textsFit(font, texts, room, wrap) && shrink(font)) {
    }
    return font;
}

QSize textRoom(const QWidget* control, QSize size)
{
    const QRect rect(QPoint(0, 0), size);
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = rect;
        return control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).size();
    }
    // For a popup, the room is the style's edit field, which leaves out the arrow.
    if (const auto* popup = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.rect = rect;
        return control->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popup)
            .size();
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const QMargins margins = label->contentsMargins();
        const int inner = 2 * label->margin();
        // Example: a 100×20 label with zero contents margins and a margin of 2 leaves 96×16.
        return size.shrunkBy(margins) - QSize(inner, inner);
    }
    // Other controls give their text the whole size.
    return size;
}
