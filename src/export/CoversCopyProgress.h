#pragma once

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

// How far a covers copy has got, shown once the copy has lasted a moment, with a button to
// cancel it. The copy calls update() as it goes; the window keeps drawing meanwhile, and the
// user's input goes to the progress dialog only.
class CoversCopyProgress
{
public:
    explicit CoversCopyProgress(QWidget* window);
    ~CoversCopyProgress();
    CoversCopyProgress(const CoversCopyProgress&) = delete;
    CoversCopyProgress& operator=(const CoversCopyProgress&) = delete;

    // False once the user has cancelled.
    bool update(qint64 done, qint64 total);
    // Takes the dialog away.
    void finish();

    // How long a copy runs before the dialog shows.
    static inline int ShowAfterMs = 1000;

private:
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_sinceEvents;
};
