#include "window/WinMain.h"

#include "common/Localisation.h"
#include "window/BusyWheel.h"
#include "window/LogoCanvas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <iterator>

namespace
{

// Localised texts break their lines with carriage returns; tooltips need line feeds.
QString helpTag(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Black text whatever the desktop theme says, but grey while the control is disabled, so that
// the fields and footer labels an import turns off look turned off.
void setTextColour(QPalette& palette, QPalette::ColorRole role)
{
    palette.setColor(role, Qt::black);
    palette.setColor(QPalette::Disabled, role, Qt::gray);
}

// Black text on white, with a frame.
void paintAsField(QWidget* field)
{
    QPalette palette = field->palette();
    setTextColour(palette, QPalette::Text);
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
}

void paintAsLabel(QLabel* label)
{
    QPalette palette = label->palette();
    setTextColour(palette, QPalette::WindowText);
    label->setPalette(palette);
}

// The design measures text in the same points as the control rectangles, one point to a
// pixel, so the sizes it gives are pixel sizes here: the text then fits the rectangles.
void setTextSize(QWidget* control, int points, bool bold)
{
    QFont font = control->font();
    font.setPixelSize(points);
    font.setBold(bold);
    control->setFont(font);
}

} // namespace

void WinMain::configureControls()
{
    for (QLineEdit* field : {TextFieldFich, TextFieldTitre, TextFieldRech, TextFieldRempl}) {
        paintAsField(field);
        field->setFrame(true);
    }
    for (QLabel* label : {LabelInfo, LabelTitre, LabelRech})
        paintAsLabel(label);
    for (QPushButton* button : {PushBtnOuvFich, PushBtnPressPap, PushBtnSauv, PushBtnRafraich}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    TextFieldFich->setReadOnly(true);

    paintAsField(TextAreaResult);
    TextAreaResult->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextAreaResult->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TextAreaResult->setTabChangesFocus(true);
    // The selection shows only while the area has the focus.
    QPalette area = TextAreaResult->palette();
    area.setColor(QPalette::Inactive, QPalette::Highlight, Qt::white);
    area.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::black);
    TextAreaResult->setPalette(area);

    LabelInfo->setWordWrap(true);
    LabelInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelTitre->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LabelRech->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    ProgWheelMoul->hide();

    PopupMenuTextTL->addItems(Localisation::PopMenuTextTL().split(QLatin1Char('\r')));
    PopupMenuTextTL->setCurrentIndex(0);

    setTextSize(PushBtnRafraich, 16, false);
    PushBtnRafraich->setToolTip(helpTag(Localisation::Btn_Rafraich_HT()));
    PushBtnRafraich->setFocusPolicy(Qt::ClickFocus);

    CanCinetrove->setBackdrop(Cinetrove());

    TextFieldRech->setToolTip(helpTag(Localisation::TxtFieldRech_HT()));
    TextFieldRempl->setToolTip(helpTag(Localisation::TxtFieldRempl_HT()));

    TimerFinProcess->setInterval(100);
    TimerVerMaJ->setInterval(1);
    SocketVerMaJ->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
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
        paintAsLabel(item.label);
        setTextSize(item.label, 10, true);
        item.label->setAlignment(item.alignment | Qt::AlignVCenter);
        item.label->setWordWrap(false);
        item.label->setToolTip(helpTag(item.helpTag));
    }
}

// The order the Tab key visits the controls. The refresh button takes the focus when it is
// clicked but is skipped by Tab; labels, the wheel and the logo never take the focus.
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
