// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/export/CoversCopyProgress.h"

#include "core/common/Localisation.h"
#include "desktop/dialogs/Dialogs.h"
#include "desktop/dialogs/ProgramState.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>

namespace
{

// How often the dialog follows the copy.
constexpr int UpdateEveryMs = 50;
constexpr int Steps = 1000;

} // namespace

CoversCopyProgress::CoversCopyProgress(QWidget* window, ProgramState& state)
    : m_state(state), m_dialog(new QProgressDialog(
                          QCoreApplication::translate("CoversCopyProgress", "Copie du dossier “Jaquettes”…"),
                          Localisation::Btn_Annuler(), 0, Steps, window))
{
    m_dialog->setObjectName(QStringLiteral("CoversCopyProgress"));
    Desktop::nameProgressDialog(*m_dialog,
                                QCoreApplication::translate("CoversCopyProgress", "Copie des jaquettes"));
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(s_showAfterMs);
}

CoversCopyProgress::~CoversCopyProgress()
{
    delete m_dialog;
}

CoversCopyResult CoversCopyProgress::run(const std::function<CoversCopyResult(const CopyProgressFn&)>& copy)
{
    // The copy only reads these three, the window's thread only writes the last.
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    std::atomic<bool> cancelled{false};
    CoversCopyResult result;
    const std::unique_ptr<QThread> copier(QThread::create([&] {
        result = copy([&](qint64 copied, qint64 all) {
            done = copied;
            total = all;
            return !cancelled;
        });
    }));

    QTimer follow;
    follow.setInterval(UpdateEveryMs);
    QObject::connect(&follow, &QTimer::timeout, [&] {
        if (!m_dialog)
            return;
        const qint64 all = total;
        // setValue shows the dialog once the minimum duration has passed.
        m_dialog->setValue(all > 0 ? int(done * Steps / all) : 0);
        if (m_dialog->wasCanceled())
            cancelled = true;
    });
    QObject::connect(copier.get(), &QThread::finished, &follow, [] {}); // wakes the loop below
    m_dialog->setValue(0); // starts the clock of the minimum duration
    if (s_showAfterMs <= 0)
        m_dialog->show();
    const BusyScope busy(m_state);
    copier->start();
    follow.start();
    while (!copier->isFinished()) {
        const bool shown = m_dialog && m_dialog->isVisible();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        (shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents));
        // Closing the window ("Stopper et quitter") stops the copy as its cancel does.
        if ((m_dialog && m_dialog->wasCanceled()) || m_state.quitting())
            cancelled = true;
    }
    copier->wait();
    return result;
}
