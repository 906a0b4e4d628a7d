// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's answer to what the reader met in the catalogue: a file that is not an XML
// property list, or one that ends before its end, is not published into a folder unless --force
// says so; written to standard output, or forced, it is published with a warning.
#pragma once

#include "core/catalogue/CatalogueFindings.h"

#include <QCommandLineOption>
#include <QString>

// Tells on standard error what was found in the catalogue file of the package. Returns the
// exit code to end with (CatalogueUnreadable, nothing written) when the catalogue must not be
// published, else -1 to go on. publishesToFolder: the pages replace those of a folder; quiet:
// only a refusal is told.
int CheckCatalogueFindings(const CatalogueFindings& findings, const QString& package, bool publishesToFolder,
                           bool force, bool quiet);
