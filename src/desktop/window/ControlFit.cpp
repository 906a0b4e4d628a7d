// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/ControlFit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace
{

// Where the style draws the text of a control of that size.
QRect textRoom(const QWidget* control, QSize size)
{
    const QRect rect(QPoint(0, 0), size);
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = rect;
        return control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    }
    if (const auto* popup = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(popup);
        option.rect = rect;
        return control->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                                popup);
    }
    if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(field);
        option.rect = rect;
        option.lineWidth =
            field->hasFrame() ? control->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
        // The field keeps a margin of its own on each side of the text.
        const int inner = 2;
        return control->style()
            ->subElementRect(QStyle::SE_LineEditContents, &option, field)
            .marginsRemoved(QMargins(inner, 0, inner, 0));
    }
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const int inner = label->margin();
        return rect.marginsRemoved(label->contentsMargins()).adjusted(inner, inner, -inner, -inner);
    }
    return rect;
}

bool isSymbol(const QString& text)
{
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The room the texts take on one line: the widest text, one line high. A symbol (the refresh
// button's pencil) has no descenders or accents to keep room for: its ink is what must show.
QSize textExtent(const QWidget* control, const QStringList& texts)
{
    const QFontMetrics metrics(control->font());
    int width = 0;
    int height = 0;
    for (const QString& text : texts) {
        // The text is laid out in fractions of a pixel and may reach into the next one.
        const int advance = int(std::ceil(QFontMetricsF(control->font()).horizontalAdvance(text)));
        width = std::max({width, advance, metrics.boundingRect(text).width()});
        height =
            std::max(height, isSymbol(text) ? metrics.tightBoundingRect(text).height() : metrics.height());
    }
    return {width, height};
}

} // namespace

QSize fittedSize(const QWidget* control, const QStringList& texts, QSize design)
{
    const QRect room = textRoom(control, design);
    // What the control draws around its text stays; the text's room grows to what it needs.
    const QSize frame = design - room.size();
    QSize needed = textExtent(control, texts) + frame;
    // A caption that needs more than the design gives keeps some air on either side.
    if (qobject_cast<const QPushButton*>(control) || qobject_cast<const QComboBox*>(control))
        needed.rwidth() += 2 * QFontMetrics(control->font()).averageCharWidth();
    if (const auto* field = qobject_cast<const QLineEdit*>(control))
        needed.setHeight(std::max(needed.height(), field->sizeHint().height()));
    return design.expandedTo(needed);
}
