// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/common/FileItem.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class BusyWheel;
class QLineEdit;
class QPushButton;
class QThread;
class QTimer;
class CatalogueReadJob;
class Dialogs;
struct CatalogueSession;

// An import: the open button chooses a package, a worker thread reads its catalogue and cuts it
// into the film list, and the end of the run comes back to the user-interface thread, with its
// message. While a run lasts the open button is the stop button; neither it nor quitting ever
// waits for the worker, which may be held up by a slow file.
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
    // A run still going is told to stop and awaited a moment; a worker held up longer by its
    // file is left to end on its own.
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
    bool workerFinished() const;
    // The text of the last record the worker met, once it has ended.
    QString lastRecord() const;
    // Called on the worker after each step of its reading, with the bytes read so far: a test
    // holds a read there as a slow file would.
    void setReadObserver(std::function<void(qsizetype)> observer) { m_readObserver = std::move(observer); }

signals:
    // The run has ended (read whole or stopped), just before its message: the film list is
    // what it will stay.
    void ended();

private:
    void openOrStop();
    void chooseAndRead();
    void readAt(const FileItem& item);
    void refuse(const FileItem& item, const QString& explanation);
    void remember(const FileItem& package);
    void showInTitle(const QString& catalogueName);
    // Runs a reading step and tells its failure the way the open button does.
    void tellReadFailure(const std::function<void()>& reading);
    void showReadFailure(const QString& failure);
    void startWorker(const QString& packagePath);
    // The thread of a run that has ended or been stopped: deleted now, or once it ends.
    void retireThread();
    void armEndTimer(quint64 run);
    void stopRun();
    void endRun();
    // Takes the worker's results into the session; false when the file could not be read.
    bool takeResults();

    const Controls m_controls;
    CatalogueSession& m_session;
    const Dialogs& m_dialogs;
    QThread* m_thread;
    QTimer* const m_endTimer;
    std::shared_ptr<CatalogueReadJob> m_job;
    std::function<void(qsizetype)> m_readObserver;
    QString m_readingPath; // the catalogue file of the run, named by its failure
    // The run number tells a late "done" from the worker of a run that has already ended.
    quint64 m_run = 0;
    bool m_stopped = false;
    bool m_readWhole = false;
    bool m_endDone = true;
};
