// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's answer to what the reader met in the catalogue.

#include "cli/CatalogueFindingsCli.h"

#include "cli/CliMessages.h"
#include "core/catalogue/CatalogueText.h"
#include "core/common/ToolLanguage.h"

#include <QDir>

namespace
{

QString expected()
{
    return ToolLanguage::text(
        "expected a whole XML property list in UTF-8, ending with </plist>",
        "une liste de propriétés XML entière en UTF-8, finie par </plist>, était attendue");
}

} // namespace

int CheckCatalogueFindings(const CatalogueFindings& findings, const QString& package, bool publishesToFolder,
                           bool force, bool quiet)
{
    const QString path = QDir::toNativeSeparators(QDir(package).filePath(CatalogueFileName));
    // An empty catalogue only warns and lets the run go on, whatever else was flagged.
    if (findings.noFilm()) {
        printWarning(
            ToolLanguage::text("the catalogue %1 holds no film", "le catalogue %1 ne contient aucun film")
                .arg(path),
            quiet);
        return -1;
    }
    // A catalogue with films and nothing flagged is silent: -1, go on.
    if (!findings.flagged())
        return -1;
    const QString found = findings.description();
    // Writing into a folder would replace earlier pages with a damaged catalogue's pages, so it is
    // refused unless --force is given. The refusal is an error, shown even with --quiet.
    if (publishesToFolder && !force) {
        printError(
            ToolLanguage::text("cannot publish the catalogue %1: it %2; %3. Nothing was written; --force "
                               "publishes it all the same.",
                               "impossible de publier le catalogue %1 : il %2 ; %3. Rien n'a été écrit ; "
                               "--force le publie tout de même.")
                .arg(path, found, expected()));
        return CatalogueUnreadable;
    }
    // A forced folder publication warns without the hint of what was expected. Standard output,
    // forced or not, gets the warning with that hint.
    if (force && publishesToFolder)
        printWarning(ToolLanguage::text("the catalogue %1 %2; published all the same (--force)",
                                        "le catalogue %1 %2 ; publié tout de même (--force)")
                         .arg(path, found),
                     quiet);
    else
        printWarning(ToolLanguage::text("the catalogue %1 %2; %3", "le catalogue %1 %2 ; %3")
                         .arg(path, found, expected()),
                     quiet);
    // Every warning path goes on. Only the refusal above ends the run.
    return -1;
}
