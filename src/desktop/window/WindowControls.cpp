// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/WindowControls.h"

#include "core/common/Localisation.h"
#include "core/pages/PageSettings.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/LogoCanvas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace
{

// Sets the object name and hands back the same pointer, keeping the control's own type, so that a
// control is made, named and stored in one expression.
template <class Control> Control* named(Control* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

} // namespace

// The controls are made one statement after the other, so that the content lists them in this
// order, the order of their names in the structure.
WindowControls createWindowControls(QWidget* content)
{
    // The braces set every pointer to null; pageLabel stays null here until the window makes it
    // once the other controls' letters are known.
    WindowControls c{};
    // Each control gets content as its parent, so content owns and deletes it; the name passed
    // here is the one screen readers and tests look up.
    c.openButton = named(new QPushButton(Localisation::Btn_OuvFich(), content), "PushBtnOuvFich");
    c.catalogueField = named(new QLineEdit(Localisation::Txt_Attente(), content), "TextFieldFich");
    c.resultArea = named(new QPlainTextEdit(content), "TextAreaResult");
    c.infoLabel = named(new QLabel(Localisation::StTxtInfos(), content), "LabelInfo");
    c.copyButton = named(new QPushButton(Localisation::Btn_PressPap(), content), "PushBtnPressPap");
    c.busyWheel = named(new BusyWheel(content), "ProgWheelMoul");
    c.saveButton = named(new QPushButton(Localisation::Btn_EnregSs(), content), "PushBtnSauv");
    c.titleField = named(new QLineEdit(DefaultPageTitle, content), "TextFieldTitre");
    c.pagePopup = named(new QComboBox(content), "PopupMenuTextTL");
    // The refresh button shows a pencil symbol rather than a word; WindowLayout gives it a
    // 16-pixel design font, whatever the desktop's font.
    c.refreshButton = named(new QPushButton(QStringLiteral("✎"), content), "PushBtnRafraich");
    c.versionLabel = named(new QLabel(QStringLiteral("v.0.0.0"), content), "StaticTextVersion");
    c.buildLabel = named(new QLabel(Localisation::Txt_Attente(), content), "StaticTextBuild");
    c.programNameLabel = named(new QLabel(QStringLiteral("FilmstashHTML"), content), "StaticTextNomProg");
    c.logo = named(new LogoCanvas(content), "CanCinetrove");
    c.titleLabel = named(new QLabel(Localisation::StTextTitrePg(), content), "LabelTitre");
    c.searchField = named(new QLineEdit(DefaultSearchPrefix, content), "TextFieldRech");
    c.searchLabel = named(new QLabel(Localisation::StTextLienRech(), content), "LabelRech");
    c.replacementField = named(new QLineEdit(DefaultReplacement, content), "TextFieldRempl");
    // The structure holds only pointers, so the copy returned refers to the very controls made
    // above.
    return c;
}
