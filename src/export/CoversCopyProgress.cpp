#include "export/CoversCopyProgress.h"

#include "common/Localisation.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace
{

// The events are let through this often during a copy: the window never looks frozen, and
// the copy does not spend its time drawing.
constexpr int EventsEveryMs = 20;

} // namespace

CoversCopyProgress::CoversCopyProgress(QWidget* window)
    : m_dialog(new QProgressDialog(QStringLiteral("Copie du dossier “Jaquettes”…"),
                                   Localisation::Btn_Annuler(), 0, 1000, window))
{
    m_dialog->setObjectName(QStringLiteral("CoversCopyProgress"));
    m_dialog->setWindowTitle(QString());
    m_dialog->setWindowModality(Qt::WindowModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(ShowAfterMs);
    m_dialog->setValue(0); // starts the clock of the minimum duration
    if (ShowAfterMs <= 0)
        m_dialog->show();
    m_sinceEvents.start();
}

CoversCopyProgress::~CoversCopyProgress()
{
    finish();
}

bool CoversCopyProgress::update(qint64 done, qint64 total)
{
    if (!m_dialog)
        return false;
    if (m_sinceEvents.elapsed() >= EventsEveryMs || done == 0) {
        // setValue shows the dialog once the minimum duration has passed.
        m_dialog->setValue(total > 0 ? int(done * 1000 / total) : 0);
        // Until the dialog shows, nothing may reach the window's buttons; once it shows, its
        // modality keeps them out and the user can press cancel.
        QCoreApplication::processEvents(m_dialog->isVisible() ? QEventLoop::AllEvents
                                                              : QEventLoop::ExcludeUserInputEvents);
        m_sinceEvents.restart();
    }
    return m_dialog && !m_dialog->wasCanceled();
}

void CoversCopyProgress::finish()
{
    delete m_dialog;
}
