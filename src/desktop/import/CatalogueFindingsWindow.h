// SPDX-License-Identifier: GPL-3.0-or-later
// The window's word on what the reader met in a catalogue: one French sentence at the end of an
// import, and the question asked before pages of a doubtful catalogue are exported.
#pragma once

#include "core/catalogue/CatalogueFindings.h"

#include <QString>

class Dialogs;

// What was wrong with the catalogue file, in one sentence; "" when nothing was.
QString CatalogueFindingsSentence(const CatalogueFindings& findings);

// Before an export: true to go on. A flagged catalogue makes the user choose between
// publishing its pages all the same and cancelling; any other goes on without a question.
bool ConfirmExportOfFlaggedCatalogue(const CatalogueFindings& findings, const Dialogs& dialogs);
