// SPDX-License-Identifier: GPL-3.0-or-later
// The page popup's label.

#include "desktop/window/PageChoiceLabel.h"

#include "core/common/Mnemonics.h"
#include "desktop/window/KeyboardAccess.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

namespace
{

// The letters the window's menus, buttons and labels underline already.
QString takenLetters()
{
    // The captions are rebuilt here, so the letters are those the window's controls get in the
    // running language.
    const KeyboardAccess::Captions c = KeyboardAccess::captions();
    QString taken;
    for (const QString& caption :
         {c.menuFile, c.menuEdit, c.menuHelp, c.open, c.stop, c.save, c.copy, c.title, c.search})
        taken += Mnemonics::markedLetter(caption);
    // The refresh button's Alt key is added too, so the page label's letter does not share it.
    return taken + c.refreshKey;
}

} // namespace

QLabel* createPageChoiceLabel(QComboBox* popup)
{
    const QString caption = QCoreApplication::translate("PageChoiceLabel", "Page :");
    // Assigning the one caption against the taken letters gives it an underlined letter no other
    // control uses.
    auto* label = new QLabel(Mnemonics::assign({caption}, takenLetters()).constFirst());
    label->setObjectName(QStringLiteral("LabelPage"));
    label->setBuddy(popup);
    // The spoken name is the caption without its colon and surrounding spaces: "Page :" becomes
    // "Page".
    QString name = caption;
    name.remove(QLatin1Char(':'));
    popup->setAccessibleName(name.trimmed());
    return label;
}

// The controls are taken by copy and returned with the page label filled in, so the call fits in a
// member initialiser.
WindowControls withPageLabel(WindowControls controls, QWidget* content)
{
    controls.pageLabel = createPageChoiceLabel(controls.pagePopup);
    // The label is made without a parent and attached here, which makes it the content's last
    // child.
    controls.pageLabel->setParent(content);
    return controls;
}
