// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// Running filmstashhtml-export as a separate process on a small catalogue, and looking at the
// folder it published: shared by the tool's test programs.

#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <vector>

namespace cli
{

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// What the child process does before it starts the tool.
using ChildSetup = std::function<void()>;

// With environment, the tool runs in that environment instead of the test's.
inline Run runTool(const QStringList& arguments, const ChildSetup& setup = {},
                   const std::optional<QProcessEnvironment>& environment = std::nullopt)
{
    QProcess process;
    if (setup)
        process.setChildProcessModifier(setup);
    if (environment)
        process.setProcessEnvironment(*environment);
    process.start(QStringLiteral(FILMSTASH_EXPORT_TOOL), arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The child may write no file larger than limit bytes, with SIGXFSZ at its default (the end of
// the process), as a shell's "ulimit -f" leaves it: the tool itself must turn the signal off so
// that a write past the limit fails with "File too large" instead of killing it halfway.
// The tool's command line as execv takes it, for tests that start the tool themselves (after
// fork, where only such plain data may be used).
class ToolArgv
{
public:
    explicit ToolArgv(const QStringList& arguments)
    {
        m_bytes << QByteArrayLiteral(FILMSTASH_EXPORT_TOOL);
        for (const QString& argument : arguments)
            m_bytes << QFile::encodeName(argument);
        for (QByteArray& argument : m_bytes)
            m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);
    }
    char* const* data() { return m_argv.data(); }

private:
    QList<QByteArray> m_bytes;
    std::vector<char*> m_argv;
};

inline ChildSetup fileSizeLimit(rlim_t limit)
{
    return [limit] {
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        std::signal(SIGXFSZ, SIG_DFL);
    };
}

// The child reads and lists only what the permissions let it, even when run as root.
inline void withoutOverridingPermissions()
{
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
}

// Every entry under folder, hidden ones included, as sorted relative paths ("Jaquettes/" for
// a folder), links not followed.
inline QStringList entriesOf(const QString& folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        entries << QDir(folder).relativeFilePath(path) + (info.isDir() && !info.isSymLink() ? "/" : "");
    }
    entries.sort();
    return entries;
}

// The content of every file under folder, by relative path, links not followed.
inline QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    for (const QString& entry : entriesOf(folder)) {
        const QString path = QDir(folder).filePath(entry);
        if (!entry.endsWith('/') && !QFileInfo(path).isSymLink())
            contents.insert(entry, readFile(path));
    }
    return contents;
}

// The record of the covers folder the exports made stays in the folder; nothing of the lock does.
inline const QString CoversRecord = QStringLiteral(".filmstash-published");
inline const QStringList ExpectedExport{CoversRecord,         "Jaquettes/", "Jaquettes/0001.jpg",
                                        "Jaquettes/0002.jpg", "index.html", "indexL.html",
                                        "mef_films.css"};

// A package with two films and their two covers, in a fresh temporary folder.
class Fixture
{
public:
    Fixture()
    {
        package = dir.filePath("Filmstash.fsdb");
        QDir().mkpath(QDir(package).filePath("Jaquettes"));
        writeFile(QDir(package).filePath("DVD.plist"),
                  "<plist><array>\n"
                  "<dict><key>Titre</key><string>Le Cercle rouge</string><key>Jaquette</key>"
                  "<string>A0001.jpg</string><key>Media</key><string>DVD</string><key>Duree</key>"
                  "<integer>140</integer></dict>\n"
                  "<dict><key>Titre</key><string>Tom \"&amp;\" Jerry</string><key>Jaquette</key>"
                  "<string>A0002.jpg</string></dict>\n"
                  "</array></plist>\n");
        writeFile(cover("0001.jpg"), "first cover");
        writeFile(cover("0002.jpg"), "second cover");
    }
    QString cover(const QString& name) const { return QDir(package).filePath("Jaquettes/" + name); }

    QTemporaryDir dir;
    QString package;
};

} // namespace cli
