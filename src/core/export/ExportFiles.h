// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Publishing into a folder: everything the export tool and the window's export use, in one
// include. Every function works on the local file system (POSIX), never follows a link where it
// writes, and on failure names the path and the system's reason.

#include "core/export/CoversCopy.h"
#include "core/export/DestinationRules.h"
#include "core/export/ExportCommit.h"
#include "core/export/ExportError.h"
#include "core/export/ExportLock.h"
#include "core/export/MissingCovers.h"
#include "core/export/StagedFile.h"
