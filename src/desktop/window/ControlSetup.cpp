// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/ControlSetup.h"

#include "core/common/Localisation.h"
#include "desktop/update/UpdateCheck.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/KeyboardAccess.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/WindowControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <iterator>
#include <limits>

namespace
{

// Localised texts break their lines with carriage returns; tooltips need line feeds.
QString helpTag(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

void ControlSetup::configure(const WindowControls& c)
{
    for (QLineEdit* field : {c.catalogueField, c.titleField, c.searchField, c.replacementField}) {
        field->setFrame(true);
        // What the preferences file holds is what the field holds, however long.
        field->setMaxLength(std::numeric_limits<int>::max());
    }
    for (QPushButton* button : {c.openButton, c.copyButton, c.saveButton, c.refreshButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    c.catalogueField->setReadOnly(true);

    c.resultArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.resultArea->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    c.resultArea->setTabChangesFocus(true);

    c.infoLabel->setWordWrap(true);
    c.infoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    c.titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    c.searchLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    c.busyWheel->hide();

    c.pagePopup->addItems(Localisation::PopMenuTextTL().split(QLatin1Char('\r')));
    c.pagePopup->setCurrentIndex(0);

    c.refreshButton->setToolTip(helpTag(Localisation::Btn_Rafraich_HT()));
    // In the Tab order like every button: its symbol gives no letter, its key is Alt with the
    // letter of its name.
    c.refreshButton->setFocusPolicy(Qt::StrongFocus);

    c.logo->setBackdrop(Cinetrove());

    c.searchField->setToolTip(helpTag(Localisation::TxtFieldRech_HT()));
    c.replacementField->setToolTip(helpTag(Localisation::TxtFieldRempl_HT()));
}

void ControlSetup::configureFooterLabels(const WindowControls& c)
{
    const struct {
        QLabel* label;
        Qt::Alignment alignment;
        QString helpTag;
    } footer[] = {
        {c.versionLabel, Qt::AlignRight, Localisation::StTextVersion_HT()},
        {c.buildLabel, Qt::AlignLeft, Localisation::StTextBuild_HT()},
        {c.programNameLabel, Qt::AlignHCenter, Localisation::StTextNomProg_HT()},
    };
    for (const auto& item : footer) {
        item.label->setAlignment(item.alignment | Qt::AlignVCenter);
        item.label->setWordWrap(false);
        item.label->setToolTip(helpTag(item.helpTag));
    }
    // The version's help offers the update check, which a build may leave out.
    if (!UpdateCheck::settings().offered)
        c.versionLabel->setToolTip(QString());
}

// The order the Tab key visits the controls. The footer's links and the logo take the focus from
// the Tab key (not from a click); the other labels and the wheel never take it.
void ControlSetup::setFocusOrder(const WindowControls& c)
{
    QWidget* const order[] = {
        c.titleField,     c.searchField,      c.replacementField,
        c.openButton,     c.saveButton,       c.refreshButton,
        c.pagePopup,      c.copyButton,       c.resultArea,
        c.catalogueField, c.busyWheel,        c.infoLabel,
        c.logo,           c.titleLabel,       c.searchLabel,
        c.buildLabel,     c.programNameLabel, c.versionLabel,
    };
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void ControlSetup::followBusyState(const WindowControls& c, bool idle)
{
    // While an import runs the open button stays enabled: it is the stop button then.
    c.openButton->setText(KeyboardAccess::openButtonCaption(idle));
    QWidget* const followers[] = {
        c.saveButton,       c.copyButton, c.refreshButton, c.titleField,       c.searchField,
        c.replacementField, c.pagePopup,  c.buildLabel,    c.programNameLabel, c.versionLabel,
    };
    for (QWidget* control : followers)
        control->setEnabled(idle);
}
