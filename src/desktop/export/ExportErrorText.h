// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's words for a failed export: each kind of failure said in the user's language
// (French, or English through the translation), with the paths and the system's reason. The
// export tool keeps the English of ExportError::text().

#include "core/export/ExportError.h"

#include <QString>

// One sentence naming the path (and the catalogue or covers where the kind has one); "" for
// no failure.
QString ExportErrorSentence(const ExportError& error);
