// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/FileItem.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class BusyWheel;
class QLineEdit;
class QPushButton;
class QThread;
class QTimer;
class Dialogs;
struct CatalogueSession;

// An import: the open button chooses a package and reads its catalogue, a worker thread cuts
// it into the film list, and the end of the run comes back to the user-interface thread, with
// its message. While a run lasts the open button is the stop button.
class ImportRun : public QObject
{
    Q_OBJECT

public:
    struct Controls {
        QPushButton* openButton;
        QLineEdit* catalogueField; // shows the package read, or that none is
        BusyWheel* wheel;          // turns while the worker runs
    };

    ImportRun(const Controls& controls, CatalogueSession& session, const Dialogs& dialogs, QObject* parent);
    // A run still going is stopped and awaited: a thread must not go away under its run.
    ~ImportRun() override;

    // Reads the catalogue of that package as the open button would once it is chosen; false,
    // and nothing done, while the program is busy.
    bool openCatalogue(const FileItem& package);
    // Whether a catalogue was read in this run; if not, offers to read it first and waits for
    // the end of that import, the window working meanwhile. True when one has been read.
    bool readFirst();
    // Asks a run still under way to stop at its next step, without waiting: the program quits.
    void stopForQuit();

    // Whether the worker read the whole catalogue of the last run.
    bool workerFinished() const { return m_finished; }
    // The text of the last record the worker met.
    QString lastRecord() const { return m_lastRecord; }

signals:
    // The run has ended (read whole or stopped), just before its message: the film list is
    // what it will stay.
    void ended();

private:
    void openOrStop();
    void chooseAndRead();
    void readAt(const FileItem& package);
    // Runs a reading step and tells its failure the way the open button does.
    void tellReadFailure(const std::function<void()>& reading);
    void runOnWorker();
    void armEndTimer(quint64 run);
    void stopRun();
    void endRun();

    const Controls m_controls;
    CatalogueSession& m_session;
    const Dialogs& m_dialogs;
    QThread* const m_thread;
    QTimer* const m_endTimer;
    QString m_lastRecord;
    // The worker's side: told to stop, or done with the catalogue. The run number tells a late
    // "done" from the worker of a run that has already ended.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    quint64 m_run = 0;
    bool m_endDone = true;
};
