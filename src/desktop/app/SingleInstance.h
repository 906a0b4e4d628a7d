// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>

// One window for the user's session, as desktop programs behave: the first start owns the
// program's name on the session bus; a later `filmstashhtml PATH` hands PATH to it and ends.
// Without a session bus every start stays a window of its own.
class SingleInstance : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.filmstash.FilmstashHTML")
    // The catalogue the window holds, for whoever handed one over and wants to see it arrive.
    Q_PROPERTY(QString Catalogue READ catalogue)

public:
    SingleInstance(QString serviceName, std::function<QString()> currentCatalogue, QObject* parent);

    // Takes the name on the session bus; false when another start holds it already. True, and
    // nothing taken, without a session bus.
    bool claim();
    // Hands the catalogue (an absolute path, or nothing to just bring the window up) to the start
    // that holds the name; false when none answered.
    static bool handOver(const QString& serviceName, const QString& catalogue);

    QString catalogue() const { return m_currentCatalogue(); }

public slots:
    // Called over the bus. Answers at once: the catalogue is read once the call is over, so that
    // a refusal's message box does not hold the caller.
    Q_SCRIPTABLE void Open(const QString& catalogue);

signals:
    void openRequested(const QString& catalogue);

private:
    const QString m_serviceName;
    const std::function<QString()> m_currentCatalogue;
};
