// SPDX-License-Identifier: GPL-3.0-or-later
// The export tool's command line: its options, their reading and checks.

#include "cli/CliOptions.h"

#include "cli/HelpText.h"

#include "core/pages/PageGenerator.h"

#include <QCommandLineParser>
#include <QStringDecoder>
#include <cstdio>

QCommandLineOption ForceOption()
{
    return QCommandLineOption(
        QStringLiteral("force"),
        QStringLiteral("With --output, publish the catalogue even when it is not an XML property list or "
                       "ends before its closing </plist> (as when it is caught half-written)."));
}

QCommandLineOption GalleryOption()
{
    return {QStringLiteral("gallery"),
            QStringLiteral("Publish the gallery into DIR (created when missing): index.html with its "
                           "style, script and data, and the covers' thumbnails in DIR/thumbs, made "
                           "again only for covers that changed. Goes with --output."),
            QStringLiteral("DIR")};
}

int usageError(const QString& text)
{
    printError(text);
    std::fprintf(stderr, "%s\nTry 'filmstashhtml-export --help'.\n", qUtf8Printable(UsageLine()));
    return WrongUsage;
}

QList<QCommandLineOption> ToolOptions()
{
    QCommandLineOption helpAll(QStringLiteral("help-all"), QStringLiteral("The same as --help."));
    helpAll.setFlags(QCommandLineOption::HiddenFromHelp);
    return {
        {QStringLiteral("page"),
         QStringLiteral("Write this text to standard output: table, list or css (default: table)."),
         QStringLiteral("table|list|css")},
        {QStringLiteral("output"),
         QStringLiteral("Write index.html, indexL.html and mef_films.css into DIR (created when missing, "
                        "as mkdir -p does) and copy the covers folder Jaquettes beside them."),
         QStringLiteral("DIR")},
        GalleryOption(),
        {QStringLiteral("no-covers"), QStringLiteral("With --output, do not copy the covers folder.")},
        {QStringLiteral("refresh"),
         QStringLiteral("With --output or --gallery, copy every cover and make every thumbnail again, "
                        "reusing nothing of an earlier publication.")},
        {QStringLiteral("replace-foreign"),
         QStringLiteral("Replace a Jaquettes (with --output) or thumbs (with --gallery) folder that no "
                        "earlier publication made, deleting what it holds.")},
        {QStringLiteral("wait"),
         QStringLiteral("With --output or --gallery, wait up to SECONDS for another export into DIR to end "
                        "(default: 60), then end with status 75."),
         QStringLiteral("SECONDS")},
        {QStringLiteral("title"), QStringLiteral("The page title (default: \"%1\").").arg(DefaultPageTitle),
         QStringLiteral("TEXT")},
        {QStringLiteral("search-prefix"),
         QStringLiteral("The start of every cover link (default: \"%1\").").arg(DefaultSearchPrefix),
         QStringLiteral("TEXT")},
        {QStringLiteral("replace"),
         QStringLiteral("Replaces each space of a title in the table page's links (default: \"%1\").")
             .arg(DefaultReplacement),
         QStringLiteral("TEXT")},
        ForceOption(),
        {{QStringLiteral("q"), QStringLiteral("quiet")},
         QStringLiteral("Tell errors only: no warning, and no notice of waiting for another export.")},
        {{QStringLiteral("v"), QStringLiteral("verbose")},
         QStringLiteral("End with a one-line summary on standard error: the films, the covers copied and "
                        "reused, the thumbnails made and reused, the covers missing and the time taken.")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and end.")},
        helpAll,
        {{QStringLiteral("V"), QStringLiteral("version")},
         QStringLiteral("Show the version, the copyright and the licence, and end.")},
    };
}

void addOptions(QCommandLineParser& parser)
{
    parser.addOptions(ToolOptions());
}

namespace
{

// --wait takes a number of seconds from 0 up to a day.
bool readWait(const QString& text, double& seconds)
{
    bool ok = false;
    seconds = text.toDouble(&ok);
    return ok && seconds >= 0 && seconds <= 86400;
}

} // namespace

int readOptions(QCommandLineParser& parser, const QStringList& arguments, Options& options)
{
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // The tool has no options beyond its own, so the long help is the help.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        options.information = HelpText(ToolOptions());
        return -1;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        options.information = VersionText();
        return -1;
    }
    options.verbose = parser.isSet(QStringLiteral("verbose"));
    options.quiet = parser.isSet(QStringLiteral("quiet"));
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return usageError(positional.isEmpty() ? QStringLiteral("no catalogue given")
                                               : QStringLiteral("give one catalogue only"));
    options.catalogue = positional.first();
    if (options.catalogue.isEmpty())
        return usageError(QStringLiteral("the catalogue path is empty"));
    if (parser.isSet(QStringLiteral("page")))
        options.page = parser.value(QStringLiteral("page"));
    if (!QStringList{QStringLiteral("table"), QStringLiteral("list"), QStringLiteral("css")}.contains(
            options.page))
        return usageError(QStringLiteral("--page takes table, list or css, not \"%1\"").arg(options.page));
    options.outputDir = parser.value(QStringLiteral("output"));
    if (parser.isSet(QStringLiteral("output")) && options.outputDir.isEmpty())
        return usageError(QStringLiteral("--output needs a folder"));
    if (!options.outputDir.isEmpty() && parser.isSet(QStringLiteral("page")))
        return usageError(QStringLiteral("--page and --output do not go together"));
    if (options.outputDir.isEmpty() && parser.isSet(QStringLiteral("no-covers")))
        return usageError(QStringLiteral("--no-covers goes with --output"));
    if (parser.isSet(QStringLiteral("wait"))) {
        if (options.outputDir.isEmpty() && !parser.isSet(QStringLiteral("gallery")))
            return usageError(QStringLiteral("--wait goes with --output or --gallery"));
        if (!readWait(parser.value(QStringLiteral("wait")), options.waitSeconds))
            return usageError(QStringLiteral("--wait takes a number of seconds from 0 to 86400, not \"%1\"")
                                  .arg(parser.value(QStringLiteral("wait"))));
    }
    options.refresh = parser.isSet(QStringLiteral("refresh"));
    if (options.refresh && options.outputDir.isEmpty() && !parser.isSet(QStringLiteral("gallery")))
        return usageError(QStringLiteral("--refresh goes with --output or --gallery"));
    options.covers = !parser.isSet(QStringLiteral("no-covers"));
    options.force = parser.isSet(ForceOption().names().constFirst());
    options.replaceForeign = parser.isSet(QStringLiteral("replace-foreign"));
    if (parser.isSet(QStringLiteral("title")))
        options.settings.title = parser.value(QStringLiteral("title"));
    if (parser.isSet(QStringLiteral("search-prefix")))
        options.settings.searchPrefix = parser.value(QStringLiteral("search-prefix"));
    if (parser.isSet(QStringLiteral("replace")))
        options.settings.replacement = parser.value(QStringLiteral("replace"));
    return -1;
}

int checkArgumentBytes(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(argv[i]));
        if (decoder.hasError())
            return usageError(QStringLiteral("the argument \"%1\" is not valid UTF-8; give paths whose names "
                                             "are UTF-8 text")
                                  .arg(text));
    }
    return -1;
}
