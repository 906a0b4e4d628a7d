// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line summary of a run of the export tool.

#include "cli/RunSummary.h"

#include <QStringList>

namespace
{

QString counted(qint64 count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

QString RunSummaryLine(const RunSummary& summary, qint64 milliseconds)
{
    QStringList parts{counted(summary.films, "film", "films")};
    if (summary.coversCopied)
        parts << counted(summary.covers, "cover copied", "covers copied")
              << QStringLiteral("%1 reused").arg(summary.coversReused);
    if (summary.gallery)
        parts << counted(summary.thumbnailsMade, "thumbnail made", "thumbnails made")
              << QStringLiteral("%1 reused").arg(summary.thumbnailsReused);
    parts << counted(summary.coversMissing, "cover missing", "covers missing");
    return parts.join(QStringLiteral(", ")) +
           QStringLiteral(", in %1 s").arg(QString::number(double(milliseconds) / 1000.0, 'f', 1));
}
