// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The preview folders of running programs are locked (an advisory lock on the folder itself,
// which the system lets go when the program ends, however it ends), so that a later start can
// tell the folders left behind by a crash from those still in use.
class PreviewFolderLock
{
public:
    explicit PreviewFolderLock(const QString& folder);
    ~PreviewFolderLock();
    PreviewFolderLock(const PreviewFolderLock&) = delete;
    PreviewFolderLock& operator=(const PreviewFolderLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The name every preview folder starts with, in the temporary folder.
inline const QString PreviewFolderPrefix = QStringLiteral("filmstashhtml-apercu-");

// Removes the preview folders in tempFolder that are the user's own, that no running program
// holds, and that have not changed for a minute (a folder just made may not be locked yet).
// Returns how many were removed.
int RemoveAbandonedPreviewFolders(const QString& tempFolder);
