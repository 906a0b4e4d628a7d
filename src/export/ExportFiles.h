// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Publishing into a folder: everything the export tool and the window's export use, in one
// include. Every function works on the local file system (POSIX), never follows a link where it
// writes, and on failure names the path and the system's reason.

#include "export/CoversCopy.h"
#include "export/DestinationRules.h"
#include "export/ExportCommit.h"
#include "export/ExportError.h"
#include "export/ExportLock.h"
#include "export/MissingCovers.h"
#include "export/StagedFile.h"
