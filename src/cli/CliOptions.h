// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export tool's command line: its options, their reading and checks, and the exit statuses.

#include "cli/CliMessages.h"
#include "core/pages/PageSettings.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>

class QCommandLineParser;
class ProgressLine;

struct Options {
    QString catalogue;
    QString page = QStringLiteral("table");
    QString outputDir;
    bool covers = true;
    bool force = false;                   // publish a catalogue the reader flagged
    bool refresh = false;                 // copy every cover and make every thumbnail again
    bool replaceForeign = false;          // replace a Jaquettes or thumbs folder no publication of ours made
    double waitSeconds = 60;              // how long an export waits for another one into the same folder
    bool verbose = false;                 // a one-line summary at the end
    bool quiet = false;                   // errors only: no warning, no notice of waiting
    QString information;                  // the help or the version, when asked for: the only thing done
    ProgressLine* progressLine = nullptr; // how far a long publication is, on a terminal
    bool standardOutputClosed = false;    // found closed at start: nothing can be written there
    PageSettings settings;
};

// Tells a wrong use, the usage line and how to get help; answers WrongUsage.
int usageError(const QString& text);

// The option that publishes a flagged catalogue all the same.
QCommandLineOption ForceOption();
// The option that publishes the gallery into a folder.
QCommandLineOption GalleryOption();

// Every option of the tool, in the order the help lists them.
QList<QCommandLineOption> ToolOptions();
void addOptions(QCommandLineParser& parser);
// Reads the command line into options; returns -1 to go on, or the exit code to end with.
// For --help and --version it fills options.information and returns -1.
int readOptions(QCommandLineParser& parser, const QStringList& arguments, Options& options);

// Sets the run's language (the default locale) from --language, or else from the locale: English
// for an English locale, French for any other language, and for the C locale the program's own
// texts as ever (the pages in French, the messages in English). Returns -1 to go on, or
// WrongUsage once it has refused a language it does not speak.
int chooseRunLanguage(int argc, char* argv[]);

// Refuses an argument whose bytes are not valid UTF-8: as a text it would name another file.
// Returns -1 to go on, or WrongUsage once it has said so.
int checkArgumentBytes(int argc, char* argv[]);
