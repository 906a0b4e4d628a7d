// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/app/EditCommands.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace EditCommands
{

namespace
{

// Line edits and the result area share the standard commands; only Clear differs between them.
// A read-only editor still lets the user copy and select, but never changes.
template <typename Editor, typename ClearSelection>
void applyTo(Editor* editor, Command command, ClearSelection clearSelection)
{
    const bool editable = !editor->isReadOnly();
    switch (command) {
    case Cut:
        if (editable)
            editor->cut();
        break;
    case Copy:
        editor->copy();
        break;
    case Paste:
        if (editable)
            editor->paste();
        break;
    case Clear:
        if (editable)
            clearSelection();
        break;
    case SelectAll:
        editor->selectAll();
        break;
    }
}

} // namespace

void apply(QWidget* widget, Command command)
{
    if (auto* field = qobject_cast<QLineEdit*>(widget)) {
        applyTo(field, command, [field] {
            if (field->hasSelectedText())
                field->del();
        });
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
        applyTo(area, command, [area] { area->textCursor().removeSelectedText(); });
    }
}

void attach(QAction* item, Command command)
{
    QObject::connect(item, &QAction::triggered, item,
                     [command] { apply(QApplication::focusWidget(), command); });
}

} // namespace EditCommands
