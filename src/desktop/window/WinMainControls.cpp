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
    for (QLineEdit* field : {m_catalogueField, m_titleField, m_searchField, m_replacementField}) {
        field->setFrame(true);
        // What the preferences file holds is what the field holds, however long.
        field->setMaxLength(std::numeric_limits<int>::max());
    }
    for (QPushButton* button : {m_openButton, m_copyButton, m_saveButton, m_refreshButton}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    m_catalogueField->setReadOnly(true);

    m_resultArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_resultArea->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_resultArea->setTabChangesFocus(true);

    m_infoLabel->setWordWrap(true);
    m_infoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_searchLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_busyWheel->hide();

    m_pagePopup->addItems(Localisation::PopMenuTextTL().split(QLatin1Char('\r')));
    m_pagePopup->setCurrentIndex(0);

    m_refreshButton->setToolTip(helpTag(Localisation::Btn_Rafraich_HT()));
    // In the Tab order like every button: its symbol gives no letter, its key is Alt with the
    // letter of its name.
    m_refreshButton->setFocusPolicy(Qt::StrongFocus);

    m_logo->setBackdrop(Cinetrove());

    m_searchField->setToolTip(helpTag(Localisation::TxtFieldRech_HT()));
    m_replacementField->setToolTip(helpTag(Localisation::TxtFieldRempl_HT()));
}

void WinMain::configureFooterLabels()
{
    const struct {
        QLabel* label;
        Qt::Alignment alignment;
        QString helpTag;
    } footer[] = {
        {m_versionLabel, Qt::AlignRight, Localisation::StTextVersion_HT()},
        {m_buildLabel, Qt::AlignLeft, Localisation::StTextBuild_HT()},
        {m_programNameLabel, Qt::AlignHCenter, Localisation::StTextNomProg_HT()},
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
        m_titleField,     m_searchField,      m_replacementField,
        m_openButton,     m_saveButton,       m_refreshButton,
        m_pagePopup,      m_copyButton,       m_resultArea,
        m_catalogueField, m_busyWheel,        m_infoLabel,
        m_logo,           m_titleLabel,       m_searchLabel,
        m_buildLabel,     m_programNameLabel, m_versionLabel,
    };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}
