// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line summary of a run of the export tool.

#include "cli/RunSummary.h"

#include "core/common/ToolLanguage.h"

#include <QStringList>

namespace
{

// count with its noun, singular or plural, in the run's language: {English one, English many,
// French one, French many}.
QString counted(qint64 count, const char* const (&words)[4])
{
    const bool one = count == 1 || (ToolLanguage::french() && count == 0);
    return QStringLiteral("%1 %2").arg(count).arg(one ? ToolLanguage::text(words[0], words[2])
                                                      : ToolLanguage::text(words[1], words[3]));
}

} // namespace

QString RunSummaryLine(const RunSummary& summary, qint64 milliseconds)
{
    QStringList parts{counted(summary.films, {"film", "films", "film", "films"})};
    if (summary.coversCopied)
        parts << counted(summary.covers,
                         {"cover copied", "covers copied", "jaquette copiée", "jaquettes copiées"})
              << counted(summary.coversReused, {"reused", "reused", "reprise", "reprises"});
    if (summary.gallery)
        parts << counted(summary.thumbnailsMade,
                         {"thumbnail made", "thumbnails made", "vignette faite", "vignettes faites"})
              << counted(summary.thumbnailsReused, {"reused", "reused", "reprise", "reprises"});
    parts << counted(summary.coversMissing,
                     {"cover missing", "covers missing", "jaquette manquante", "jaquettes manquantes"});
    QString seconds = QString::number(double(milliseconds) / 1000.0, 'f', 1);
    if (ToolLanguage::french())
        seconds.replace(QLatin1Char('.'), QLatin1Char(','));
    return parts.join(QStringLiteral(", ")) + ToolLanguage::text(", in %1 s", ", en %1 s").arg(seconds);
}
