/*
 * Carries out the Edit menu's commands on whichever widget has keyboard focus. attach connects a
 * menu action to apply with a fixed command, apply picks a handler by the widget's type, and each
 * handler calls that widget's own editing slot. A focused widget that is neither a QLineEdit nor a
 * QPlainTextEdit ignores every command.
 */
#include "app/EditCommands.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace EditCommands
{

namespace
{

void applyToField(QLineEdit* field, Command command)
{
    // A read-only field still lets the user copy and select, but never changes.
    const bool editable = !field->isReadOnly();
    switch (command) {
    case Cut:
        if (editable)
            field->cut();
        break;
    case Copy:
        field->copy();
        break;
    case Paste:
        if (editable)
            field->paste();
        break;
    case Clear:
        // Clear removes only a selection: with nothing selected, del would delete the character
        // after the cursor instead.
        if (editable && field->hasSelectedText())
            field->del();
        break;
    case SelectAll:
        field->selectAll();
        break;
    }
}

void applyToArea(QPlainTextEdit* area, Command command)
{
    switch (command) {
    case Cut:
        area->cut();
        break;
    case Copy:
        area->copy();
        break;
    case Paste:
        area->paste();
        break;
    case Clear:
        // The text cursor edits the document directly, so the read-only setting has to be checked
        // here before removing anything.
        if (!area->isReadOnly())
            area->textCursor().removeSelectedText();
        break;
    case SelectAll:
        area->selectAll();
        break;
    }
}

} // namespace

void apply(QWidget* widget, Command command)
{
    if (auto* field = qobject_cast<QLineEdit*>(widget))
        applyToField(field, command);
    else if (auto* area = qobject_cast<QPlainTextEdit*>(widget))
        applyToArea(area, command);
}

void attach(QAction* item, Command command)
{
    // The focus widget is looked up each time the action fires, so the command reaches the field
    // focused at that moment. With no focus, qobject_cast gets null and nothing happens.
    QObject::connect(item, &QAction::triggered, item,
                     [command] { apply(QApplication::focusWidget(), command); });
}

} // namespace EditCommands
