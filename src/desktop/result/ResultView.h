// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/result/PageFields.h"

#include <QObject>
#include <QString>

class QPlainTextEdit;
class QPushButton;
class Dialogs;
struct CatalogueSession;

// The result area: the page chosen in the popup, built from the film list and the fields as
// they read at that moment, shown again when the popup changes or the refresh button is
// pressed; a long page goes in piece by piece while the window keeps drawing.
class ResultView : public QObject
{
    Q_OBJECT

public:
    ResultView(QPlainTextEdit* area, QPushButton* refreshButton, const PageFields& fields,
               const CatalogueSession& session, const Dialogs& dialogs, QObject* parent);

    // The page of the selector (table, list or style sheet) as it would be exported now.
    QString page(qint16 selector);
    // Rebuilds the page chosen in the popup and shows it.
    void showChosenPage();
    // The page chosen in the popup.
    qint16 chosenPage() const;
    // The area's text as the page has it: the pages' CR line ends, the style sheet's LFs and
    // no-break spaces as they are.
    QString shownText() const;

private:
    void show(const QString& text);

    QPlainTextEdit* const m_area;
    const PageFields m_fields;
    const CatalogueSession& m_session;
    const Dialogs& m_dialogs;
};
