// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's --help and --version texts.

#include "cli/HelpText.h"

#include "cli/CliMessages.h"
#include "core/common/ToolLanguage.h"

#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace
{

constexpr qsizetype LineWidth = 79;
// Descriptions start at this column, and the options' names fill the columns before it. Every
// line, wrapped or not, stays within LineWidth columns.
constexpr qsizetype DescriptionColumn = 30;

// The words of text laid in lines of at most width columns, the first one starting at column
// first (already filled by the caller) and the others at column indent. A word longer than a
// line stands alone on its line.
QString wrapped(const QString& text, qsizetype first, qsizetype indent, qsizetype width = LineWidth)
{
    QString out;
    qsizetype column = first;
    bool lineEmpty = true;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 counts the space before the word. Only a line that already holds a word is broken,
        // so a word wider than the line is still laid, alone, and the loop always moves on.
        // Example: at column 75, a 6-letter word needs 75 + 1 + 6 = 82 > 79 columns, so it starts
        // a new line at indent.
        if (!lineEmpty && column + 1 + word.size() > width) {
            out += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += QLatin1Char(' ');
            ++column;
        }
        out += word;
        column += word.size();
        lineEmpty = false;
    }
    // The line end is added even when text holds no word, so an empty description still ends its
    // line.
    return out + QLatin1Char('\n');
}

// "  -V, --version" or "      --output=DIR": short names first, as GNU tools list them.
QString namesOf(const QCommandLineOption& option)
{
    QStringList shortNames;
    QStringList longNames;
    for (const QString& name : option.names())
        (name.size() == 1 ? shortNames : longNames) << name;
    QString names = QStringLiteral("  ");
    for (const QString& name : shortNames)
        names += QLatin1Char('-') + name + QStringLiteral(", ");
    // Four spaces stand in for a missing "-V, ", so long names start at column 6 whether or not a
    // short name comes first.
    if (shortNames.isEmpty())
        names += QStringLiteral("    ");
    names += QStringLiteral("--") + longNames.join(QStringLiteral(", --"));
    if (!option.valueName().isEmpty())
        names += QLatin1Char('=') + option.valueName();
    return names;
}

// Each row holds the status, its English meaning and its French meaning, listed in this order
// under the help's exit statuses.
const char* const ExitStatuses[][3] = {
    {"0", "success", "succès"},
    {"1", "the catalogue cannot be read, or --output or --gallery refused a flagged one",
     "le catalogue ne peut pas être lu, ou --output ou --gallery en a refusé un signalé"},
    {"2", "wrong usage", "mauvais usage"},
    {"3", "an output cannot be written or the folder cannot take it; nothing older was changed",
     "une sortie ne peut pas être écrite ou le dossier ne peut pas la recevoir ; rien d'ancien n'a été "
     "changé"},
    {"75", "another export held the folder for longer than --wait; try again later",
     "un autre export a tenu le dossier plus longtemps que --wait ; réessayez plus tard"},
};

} // namespace

QString UsageLine()
{
    return ToolLanguage::text("Usage: filmstashhtml-export [options] CATALOGUE",
                              "Usage : filmstashhtml-export [options] CATALOGUE");
}

QString HelpText(const QList<QCommandLineOption>& options)
{
    QString help = UsageLine() + QLatin1Char('\n');
    help += wrapped(
        ToolLanguage::text("Publishes a Cinetrove catalogue as web pages: a table page of covers "
                           "(index.html), a list page (indexL.html) and their style sheet "
                           "(mef_films.css), or a gallery. CATALOGUE is the catalogue package "
                           "Filmstash.fsdb, or the DVD.plist inside it.",
                           "Publie un catalogue Cinetrove en pages web : une page de tableau des "
                           "jaquettes (index.html), une page de liste (indexL.html) et leur feuille de "
                           "style (mef_films.css), ou une galerie. CATALOGUE est le paquet du "
                           "catalogue Filmstash.fsdb, ou le DVD.plist qu'il contient."),
        0, 0);
    help += ToolLanguage::text("\nOptions:\n", "\nOptions :\n");
    for (const QCommandLineOption& option : options) {
        if (option.flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        QString line = namesOf(option);
        // At least two spaces must part names from description. Names of 28 columns or fewer are
        // padded up to column 30 (20 columns get 10 spaces). Longer names keep a line of their
        // own, and the description begins on the next line, at column 30.
        if (line.size() + 2 > DescriptionColumn)
            line += QLatin1Char('\n') + QString(DescriptionColumn, QLatin1Char(' '));
        else
            line += QString(DescriptionColumn - line.size(), QLatin1Char(' '));
        // Either way the line is at DescriptionColumn when the description is laid, which is why
        // that is given as the first column.
        help += line + wrapped(option.description(), DescriptionColumn, DescriptionColumn);
    }
    help += ToolLanguage::text("\nExit status:\n", "\nCode de sortie :\n");
    for (const auto& status : ExitStatuses) {
        // A field width of -6 left-aligns the status in six columns, so "  0" and "  75" both
        // become eight columns wide and every meaning starts at column 8.
        const QString start = QStringLiteral("  %1").arg(QLatin1String(status[0]), -6);
        help += start + wrapped(ToolLanguage::text(status[1], status[2]), start.size(), start.size());
    }
    help += ToolLanguage::text("\nThe manual page tells more: man filmstashhtml-export\n",
                               "\nLa page de manuel en dit plus : man filmstashhtml-export\n");
    return help;
}

QString VersionText()
{
    return ToolLanguage::text(
        "filmstashhtml-export " FILMSTASH_VERSION "\n"
        "Copyright (C) 2026 The FilmstashHTML authors\n"
        "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        "filmstashhtml-export " FILMSTASH_VERSION "\n"
        "Copyright (C) 2026 The FilmstashHTML authors\n"
        "Licence GPLv3+ : GNU GPL version 3 ou ultérieure <https://gnu.org/licenses/gpl.html>.\n"
        "Ceci est un logiciel libre : vous êtes libre de le modifier et de le redistribuer.\n"
        "Il n'y a AUCUNE GARANTIE, dans les limites permises par la loi.\n");
}

int WriteInformation(const QString& text, bool outputClosed)
{
    // In main this flag comes from guardStandardStreams, which put /dev/null behind a closed
    // standard output. A write would then succeed into nothing, so the closed output is told
    // instead.
    if (outputClosed) {
        printError(
            ToolLanguage::text("cannot write to standard output: standard output is closed",
                               "impossible d'écrire sur la sortie standard : la sortie standard est fermée"));
        return OutputUnwritable;
    }
    const QByteArray bytes = text.toUtf8();
    // Cleared so that a value left by an earlier call is not reported as this write's reason.
    errno = 0;
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    // The write's own errno is kept before fflush can change it. errno is then cleared so that the
    // flush's reason, if any, is its own.
    const int writeError = errno;
    errno = 0;
    if (written && std::fflush(stdout) == 0)
        return Success;
    // A short write skips the flush. The write's errno is reported first, then the flush's, and
    // with neither set a plain "write error" is told.
    const int reason = writeError ? writeError : errno;
    printError(ToolLanguage::text("cannot write to standard output: %1",
                                  "impossible d'écrire sur la sortie standard : %1")
                   .arg(reason ? ToolLanguage::systemReason(reason)
                               : ToolLanguage::text("write error", "erreur d'écriture")));
    return OutputUnwritable;
}
