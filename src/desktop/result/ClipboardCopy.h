// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class Dialogs;
class ImportRun;

class QPushButton;
class ResultView;
struct CatalogueSession;

// The copy button: the page shown goes to the clipboard exactly as the page has it, once a
// catalogue has been read (the user is offered to read it first), and the catalogue's covers
// folder is opened, since the copied page shows the covers from beside it.
class ClipboardCopy : public QObject
{
    Q_OBJECT

public:
    ClipboardCopy(QPushButton* copyButton, ResultView& view, ImportRun& import,
                  const CatalogueSession& session, const Dialogs& dialogs, QObject* parent);

private:
    void copyShownPage();

    ResultView& m_view;
    ImportRun& m_import;
    const CatalogueSession& m_session;
    const Dialogs& m_dialogs;
};
