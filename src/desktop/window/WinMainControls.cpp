// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/WinMain.h"

#include "core/common/Localisation.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/LogoCanvas.h"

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

void WinMain::configureControls()
{
    for (QLineEdit* field : {TextFieldFich, TextFieldTitre, TextFieldRech, TextFieldRempl}) {
        field->setFrame(true);
        // What the preferences file holds is what the field holds, however long.
        field->setMaxLength(std::numeric_limits<int>::max());
    }
    for (QPushButton* button : {PushBtnOuvFich, PushBtnPressPap, PushBtnSauv, PushBtnRafraich}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    TextFieldFich->setReadOnly(true);

    TextAreaResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextAreaResult->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TextAreaResult->setTabChangesFocus(true);

    LabelInfo->setWordWrap(true);
    LabelInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelTitre->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelRech->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    ProgWheelMoul->hide();

    PopupMenuTextTL->addItems(Localisation::PopMenuTextTL().split(QLatin1Char('\r')));
    PopupMenuTextTL->setCurrentIndex(0);

    PushBtnRafraich->setToolTip(helpTag(Localisation::Btn_Rafraich_HT()));
    // In the Tab order like every button: its symbol gives no letter, its key is Alt with the
    // letter of its name.
    PushBtnRafraich->setFocusPolicy(Qt::StrongFocus);

    CanCinetrove->setBackdrop(Cinetrove());

    TextFieldRech->setToolTip(helpTag(Localisation::TxtFieldRech_HT()));
    TextFieldRempl->setToolTip(helpTag(Localisation::TxtFieldRempl_HT()));
}

void WinMain::configureFooterLabels()
{
    const struct {
        QLabel* label;
        Qt::Alignment alignment;
        QString helpTag;
    } footer[] = {
        {StaticTextVersion, Qt::AlignRight, Localisation::StTextVersion_HT()},
        {StaticTextBuild, Qt::AlignLeft, Localisation::StTextBuild_HT()},
        {StaticTextNomProg, Qt::AlignHCenter, Localisation::StTextNomProg_HT()},
    };
    for (const auto& item : footer) {
        item.label->setAlignment(item.alignment | Qt::AlignVCenter);
        item.label->setWordWrap(false);
        item.label->setToolTip(helpTag(item.helpTag));
    }
}

// The order the Tab key visits the controls. The footer's links take the focus from the Tab
// key (not from a click); the other labels, the wheel and the logo never take it.
void WinMain::setFocusOrder()
{
    QWidget* const order[] = {
        TextFieldTitre,  TextFieldRech,     TextFieldRempl,    PushBtnOuvFich, PushBtnSauv,
        PushBtnRafraich, PopupMenuTextTL,   PushBtnPressPap,   TextAreaResult, TextFieldFich,
        ProgWheelMoul,   LabelInfo,         CanCinetrove,      LabelTitre,     LabelRech,
        StaticTextBuild, StaticTextNomProg, StaticTextVersion,
    };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}
