// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/pages/PageSettings.h"

#include <QComboBox>
#include <QLineEdit>

// The window's controls a page is built from: the title, search-link and replacement fields,
// and the popup whose first two items name the pages in their links to each other.
struct PageFields {
    QLineEdit* title;
    QLineEdit* searchPrefix;
    QLineEdit* replacement;
    QComboBox* popup;

    // The settings as the fields read now.
    PageSettings settings() const
    {
        return {title->text(), searchPrefix->text(), replacement->text(), popup->itemText(0),
                popup->itemText(1)};
    }
};
