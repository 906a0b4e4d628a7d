// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/WindowLayout.h"

#include "core/common/Mnemonics.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/ControlFit.h"
#include "desktop/window/FieldAlignment.h"
#include "desktop/window/KeyboardAccess.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/WindowControls.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>

namespace
{

// One place in a row: a control, a gap, or room that takes what the row has to spare. A gap
// that may give way lets a row whose texts grew keep the window's width.
struct Cell {
    QWidget* control = nullptr;
    int gap = 0;
    int stretch = 0;
    bool givesWay = false;
};

Cell fixed(QWidget* control)
{
    return {control, 0, 0};
}

Cell stretching(QWidget* control)
{
    return {control, 0, 1};
}

Cell gap(int points)
{
    return {nullptr, points, 0};
}

Cell yieldingGap(int points)
{
    return {nullptr, points, 0, true};
}

Cell spare()
{
    return {nullptr, 0, 1};
}

// A row of controls centred on one line, each moved by its own vertical shift.
QHBoxLayout* row(std::initializer_list<Cell> cells)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const Cell& cell : cells) {
        if (cell.control) {
            layout->addItem(new ShiftedWidgetItem(cell.control));
            layout->setStretch(layout->count() - 1, cell.stretch);
        } else if (cell.stretch > 0) {
            layout->addStretch(cell.stretch);
        } else if (cell.givesWay) {
            layout->addItem(new QSpacerItem(cell.gap, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
        } else {
            layout->addSpacing(cell.gap);
        }
    }
    return layout;
}

// The information text sits two points below the logo's top.
QVBoxLayout* infoColumn(QLabel* info)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(2);
    column->addItem(new ShiftedWidgetItem(info, Qt::Alignment()));
    column->addStretch(1);
    return column;
}

// The design's text sizes are drawn for a desktop font of 12 pixels; a larger desktop font makes
// them larger in the same proportion, never smaller than designed.
QFont designFont(const QWidget* control, int designPixels, bool bold)
{
    constexpr double DesignDesktopPixels = 12;
    QFont font = QApplication::font(control);
    const int desktopPixels = QFontInfo(font).pixelSize();
    font.setPixelSize(std::max(designPixels, int(designPixels * desktopPixels / DesignDesktopPixels + 0.5)));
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

QString plainText(const QLabel* label)
{
    return Mnemonics::plain(label->text());
}

QString plainText(const QPushButton* button)
{
    return Mnemonics::plain(button->text());
}

} // namespace

void WindowLayout::arrange(QWidget* content, const WindowControls& c)
{
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(12);
    top->addLayout(infoColumn(c.infoLabel), 1);
    top->addItem(new ShiftedWidgetItem(c.logo, Qt::AlignTop));

    auto* footer = row({fixed(c.buildLabel), gap(8), stretching(c.programNameLabel), yieldingGap(173),
                        fixed(c.versionLabel)});
    auto* page = row({fixed(c.refreshButton), gap(12), fixed(c.pageLabel), fixed(c.pagePopup), spare(),
                      fixed(c.copyButton)});

    auto* window = new QVBoxLayout(content);
    window->setContentsMargins(20, 12, 20, 2);
    window->setSpacing(0);
    window->addLayout(top);
    window->addSpacing(10);
    window->addLayout(row({fixed(c.openButton), gap(12), stretching(c.catalogueField), gap(12),
                           fixed(c.busyWheel), gap(12), fixed(c.saveButton)}));
    window->addSpacing(12);
    window->addLayout(row({fixed(c.titleLabel), gap(9), stretching(c.titleField)}));
    window->addSpacing(8);
    window->addLayout(
        row({fixed(c.searchLabel), gap(9), stretching(c.searchField), gap(12), fixed(c.replacementField)}));
    window->addSpacing(12);
    window->addLayout(page);
    window->addSpacing(10);
    window->addItem(new ShiftedWidgetItem(c.resultArea, Qt::Alignment()));
    window->setStretch(window->count() - 1, 1);
    window->addSpacing(2);
    window->addLayout(footer);

    // The wheel shows only during a read; its place stays, so that nothing moves meanwhile.
    QSizePolicy wheel = c.busyWheel->sizePolicy();
    wheel.setRetainSizeWhenHidden(true);
    c.busyWheel->setSizePolicy(wheel);
    // However small the window, the result area gives up its room first.
    c.resultArea->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    c.infoLabel->setMinimumHeight(60);
    fitControls(c);
}

void WindowLayout::fitControls(const WindowControls& c)
{
    // The refresh button's pencil and the footer are of the design's own sizes.
    c.refreshButton->setFont(designFont(c.refreshButton, 16, false));
    for (QLabel* label : {c.versionLabel, c.buildLabel, c.programNameLabel})
        label->setFont(designFont(label, 10, true));

    // The replacement field holds one character: room for a wide one.
    const struct {
        QWidget* control;
        QSize design;
        QStringList texts;
    } fixedSize[] = {
        {c.openButton,
         {111, 20},
         {Mnemonics::plain(KeyboardAccess::openButtonCaption(true)),
          Mnemonics::plain(KeyboardAccess::openButtonCaption(false))}},
        {c.saveButton, {163, 20}, {plainText(c.saveButton)}},
        {c.copyButton, {120, 20}, {plainText(c.copyButton)}},
        {c.refreshButton, {32, 20}, {c.refreshButton->text()}},
        {c.pageLabel, {44, 20}, {plainText(c.pageLabel)}},
        {c.pagePopup, {139, 20}, itemsOf(c.pagePopup)},
        {c.titleLabel, {80, 20}, {plainText(c.titleLabel)}},
        {c.searchLabel, {140, 20}, {plainText(c.searchLabel)}},
        {c.replacementField, {20, 22}, {QStringLiteral("M")}},
        {c.buildLabel, {222, 16}, {c.buildLabel->text()}},
        {c.versionLabel, {57, 16}, {c.versionLabel->text()}},
        {c.busyWheel, {16, 16}, {}},
        {c.logo, {32, 32}, {}},
    };
    for (const auto& item : fixedSize)
        item.control->setFixedSize(fittedSize(item.control, item.texts, item.design));

    // These stretch with the window: their height is theirs, their width the row's.
    for (QLineEdit* field : {c.catalogueField, c.titleField, c.searchField})
        field->setFixedHeight(fittedSize(field, {}, {0, 22}).height());
    const QSize name = fittedSize(c.programNameLabel, {c.programNameLabel->text()}, {0, 16});
    c.programNameLabel->setFixedHeight(name.height());
    c.programNameLabel->setMinimumWidth(name.width());
}
