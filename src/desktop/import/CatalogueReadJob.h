// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/catalogue/CatalogueText.h"
#include "core/catalogue/FilmList.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

class QObject;

// One import's work on the worker thread: reading the catalogue file and cutting it into the
// film list. It holds everything the worker touches, so that the window never waits on it: a
// stopped or abandoned job may go on until its file answers (a slow disk, a network share)
// while the window has moved on to another run, or closed.
class CatalogueReadJob
{
public:
    explicit CatalogueReadJob(QString packagePath, std::function<void(qsizetype)> afterRead = {});

    // On the worker: the whole job. Then, unless the job has been abandoned meanwhile, tell
    // runs on the receiver's thread (queued); that is the worker's last act.
    void run(QObject* receiver, std::function<void()> tell);
    // From now on the job tells nobody; once this returns, no message of it is on its way.
    void abandon();

    std::atomic<bool> stop{false};
    // Set by the worker once the whole catalogue has been cut (not when stopped or failed).
    std::atomic<bool> cutWhole{false};

    // The job's results, for the receiver once told (the worker has then done with them).
    FilmList films;
    bool readFailed = false;
    CatalogueReadError error;
    QByteArray lastRecord;

private:
    const QString m_packagePath;
    const std::function<void(qsizetype)> m_afterRead;
    std::mutex m_telling;
    bool m_abandoned = false;
};
