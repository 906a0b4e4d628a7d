// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export tool's publishing into a folder: lock, checks, staging and the commit.

#include "cli/CliOptions.h"
#include "cli/RunSummary.h"
#include "cli/StopSignals.h"
#include "core/catalogue/FilmList.h"

// Films whose cover file is missing from the package's covers folder, told in one line unless
// the run is quiet. Answers how many they are when they were counted (told or summed up), else 0.
qint64 warnOfMissingCovers(const FilmList& films, const QString& package, const Options& options);

// Writes the three files and the covers copy into options.outputDir; answers the exit status,
// or StoppedBySignal.
int writeToFolder(const FilmList& films, const Options& options, const QString& package, RunSummary& summary);
