// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that ask a program to end: SIGTERM (the session ends, `kill`), SIGINT (Ctrl+C in
// the terminal that started it) and SIGHUP (that terminal closes). They are turned into an
// ordinary event, so that the program ends as its Quit command ends it: settings saved,
// preview folder removed. A second such signal, once the first has been taken, ends the
// program at once, should the orderly end hang.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent);
    ~QuitSignals() override;

    // Takes the three signals (again, after one has been received); false when the system
    // refused, the signals then keeping their usual effect.
    bool arm();

signals:
    void received(int signalNumber);

private:
    void readPending();

    int m_readEnd = -1;
    int m_writeEnd = -1;
    QSocketNotifier* m_notifier = nullptr;
};
