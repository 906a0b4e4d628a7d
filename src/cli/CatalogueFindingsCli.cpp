// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's answer to what the reader met in the catalogue.

#include "cli/CatalogueFindingsCli.h"

#include "cli/CliMessages.h"
#include "core/catalogue/CatalogueText.h"

#include <QDir>

namespace
{

const QString Expected = QStringLiteral("expected a whole XML property list in UTF-8, ending with </plist>");

} // namespace

int CheckCatalogueFindings(const CatalogueFindings& findings, const QString& package, bool publishesToFolder,
                           bool force, bool quiet)
{
    const QString path = QDir::toNativeSeparators(QDir(package).filePath(CatalogueFileName));
    if (findings.noFilm()) {
        printWarning(QStringLiteral("the catalogue %1 holds no film").arg(path), quiet);
        return -1;
    }
    if (!findings.flagged())
        return -1;
    const QString found = findings.description();
    if (publishesToFolder && !force) {
        printError(QStringLiteral("cannot publish the catalogue %1: it %2; %3. Nothing was written; --force "
                                  "publishes it all the same.")
                       .arg(path, found, Expected));
        return CatalogueUnreadable;
    }
    if (force && publishesToFolder)
        printWarning(QStringLiteral("the catalogue %1 %2; published all the same (--force)").arg(path, found),
                     quiet);
    else
        printWarning(QStringLiteral("the catalogue %1 %2; %3").arg(path, found, Expected), quiet);
    return -1;
}
