// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The destination folder as the user wrote it: the folders its ".." parts step out of are made
// as mkdir -p makes them, and a "~" the shell left alone is pointed out.

#include "core/export/ExportError.h"

#include <QString>
#include <QStringList>

// Makes the missing folders that a ".." part of path steps out of ("new" in "new/../x"), which
// the cleaned path would skip. Those it made and that are still empty go again when the object
// is destroyed, unless keep() was called.
class DestinationParents
{
public:
    DestinationParents() = default;
    DestinationParents(const DestinationParents&) = delete;
    DestinationParents& operator=(const DestinationParents&) = delete;
    ~DestinationParents();

    bool make(const QString& path, ExportError* error);
    void keep() { m_made.clear(); }

private:
    QStringList m_made; // in the order they were made
};

// A warning when path starts with a literal "~/" (the shell expands it only unquoted and at
// the start of a word), or "" when it does not.
QString UnexpandedHomeWarning(const QString& option, const QString& path);
