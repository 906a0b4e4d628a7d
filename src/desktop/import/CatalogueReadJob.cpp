// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/import/CatalogueReadJob.h"

#include "core/catalogue/CatalogueParser.h"

#include <QMetaObject>
#include <QObject>

CatalogueReadJob::CatalogueReadJob(QString packagePath, std::function<void(qsizetype)> afterRead)
    : m_packagePath(std::move(packagePath)), m_afterRead(std::move(afterRead))
{
}

void CatalogueReadJob::run(QObject* receiver, std::function<void()> tell)
{
    {
        // The text is needed only while it is cut: it goes with this scope, so that a large
        // catalogue does not stay in memory twice once read.
        QByteArray text;
        readFailed = !LoadCatalogueText(m_packagePath, films, text, error, &stop, m_afterRead);
        if (!readFailed && ParseCatalogueText(text, films, &lastRecord, &stop))
            cutWhole = true;
    }
    const std::lock_guard<std::mutex> lock(m_telling);
    if (!m_abandoned)
        QMetaObject::invokeMethod(receiver, std::move(tell), Qt::QueuedConnection);
}

void CatalogueReadJob::abandon()
{
    stop = true;
    const std::lock_guard<std::mutex> lock(m_telling);
    m_abandoned = true;
}
