// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dialogs/LongJob.h"

#include <QObject>
#include <QPointer>
#include <optional>

class ImportRun;
class ProgramState;
struct CatalogueSession;

// What follows the end of a read of the catalogue: the focus goes back to the control that had
// it (the read turns the fields off, which takes it away), and a long read's end is told through
// the desktop's notifications to a user who went to another window meanwhile; the read's own
// "Terminé." box follows as always.
class ReadEndFollowUp : public QObject
{
    Q_OBJECT

public:
    ReadEndFollowUp(QWidget* window, const ImportRun& import, ProgramState& state,
                    const CatalogueSession& session);

private:
    void started();
    void ended();
    void idleAgain();

    QWidget* const m_window;
    const CatalogueSession& m_session;
    std::optional<LongJob> m_read;
    QPointer<QWidget> m_focused;
};
