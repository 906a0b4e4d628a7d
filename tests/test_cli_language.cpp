// SPDX-License-Identifier: GPL-3.0-or-later
// filmstashhtml-export speaks one language in a run, chosen by --language or else by the
// locale: its messages, the system's reasons and its pages' texts.

#include "CliRun.h"

#include <QtTest>

using namespace cli;

namespace
{

// The tool run under the locale named (LC_ALL), from the fixture's folder, the words in capitals
// standing for the fixture's paths.
Run runUnder(const QByteArray& locale, QStringList arguments, const Fixture& f)
{
    // Each placeholder is swapped in place for a fixture path; any other argument passes
    // unchanged. FILE/site becomes a path under the plain file FILE, so creating it fails with the
    // "Not a directory" reason that the system-reason rows expect.
    for (QString& argument : arguments) {
        if (argument == "PACKAGE")
            argument = f.package;
        else if (argument == "FILE/site" || argument == "OUT")
            argument = f.dir.filePath(argument);
    }
    // LANGUAGE and LANG are dropped so that LC_ALL alone names the locale the tool sees, and each
    // row's locale column decides the case.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("LANGUAGE");
    environment.remove("LANG");
    environment.insert("LC_ALL", QString::fromLatin1(locale));
    return runTool(arguments, {}, environment);
}

} // namespace

class TestCliLanguage : public QObject
{
    Q_OBJECT

private slots:
    void messagesInTheRunsLanguage_data();
    void messagesInTheRunsLanguage();
    void pagesInTheRunsLanguage_data();
    void pagesInTheRunsLanguage();
};

// Each row holds a locale, a space-separated command line, the expected exit status and the exact
// standard error. The test then replaces FILE and PACKAGE in that error with the fixture's paths.
void TestCliLanguage::messagesInTheRunsLanguage_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // the whole of standard error, FILE for the fixture's file
    // The French texts use guillemets and a space before each colon. The English ones use plain
    // quotes. Five rows share these two texts, so both wordings must stay identical across those
    // rows.
    const QString unknownFr = "filmstashhtml-export: option inconnue « colour »\n"
                              "Usage : filmstashhtml-export [options] CATALOGUE\n"
                              "Essayez « filmstashhtml-export --help ».\n";
    const QString unknownEn = "filmstashhtml-export: unknown option 'colour'\n"
                              "Usage: filmstashhtml-export [options] CATALOGUE\n"
                              "Try 'filmstashhtml-export --help'.\n";
    // --language wins over the locale in both directions. The separate form (--language fr) and
    // the joined form (--language=en) are both accepted, and an unknown option exits with 2.
    QTest::newRow("french asked") << QByteArray("en_US.UTF-8") << "--language fr --colour PACKAGE" << 2
                                  << unknownFr;
    QTest::newRow("english asked") << QByteArray("fr_FR.UTF-8") << "--language=en --colour PACKAGE" << 2
                                   << unknownEn;
    QTest::newRow("french locale") << QByteArray("fr_FR.UTF-8") << "--colour PACKAGE" << 2 << unknownFr;
    QTest::newRow("english locale") << QByteArray("en_GB.UTF-8") << "--colour PACKAGE" << 2 << unknownEn;
    // The pages have no German: the run is French throughout.
    QTest::newRow("other locale") << QByteArray("de_DE.UTF-8") << "--colour PACKAGE" << 2 << unknownFr;
    // The system's reason for the failed output folder is printed in the run's language rather
    // than the locale's. This case exits with 3, distinct from the usage errors' 2.
    QTest::newRow("system reason in french")
        << QByteArray("en_US.UTF-8") << "--language fr --output FILE/site PACKAGE" << 3
        << "filmstashhtml-export: FILE : N'est pas un dossier\n";
    QTest::newRow("system reason in english")
        << QByteArray("fr_FR.UTF-8") << "--language en --output FILE/site PACKAGE" << 3
        << "filmstashhtml-export: FILE: Not a directory\n";
    // A language other than fr or en is a usage error (exit 2). It is reported in English here
    // because that is what the en_US locale gives.
    QTest::newRow("language not spoken") << QByteArray("en_US.UTF-8") << "--language de PACKAGE" << 2
                                         << "filmstashhtml-export: --language takes fr or en, not \"de\"\n"
                                            "Usage: filmstashhtml-export [options] CATALOGUE\n"
                                            "Try 'filmstashhtml-export --help'.\n";
    // The C locale with --language fr: the missing-cover warning, then the summary. The expected
    // text stops at ", en ", because the summary goes on with the time taken, which varies.
    QTest::newRow("warning and summary in french")
        << QByteArray("C.UTF-8") << "--language fr -v --no-covers --output OUT PACKAGE" << 0
        << "filmstashhtml-export: avertissement : 1 film n'a pas de fichier de jaquette dans "
           "PACKAGE/Jaquettes : "
           "\"Tom \"&\" Jerry\"\n"
           "filmstashhtml-export: 2 films, 1 jaquette manquante, en ";
}

void TestCliLanguage::messagesInTheRunsLanguage()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    Fixture f;
    // The plain file FILE lets FILE/site fail as a folder.
    QVERIFY(writeFile(f.dir.filePath("FILE"), "x"));
    // Removing cover 0002.jpg gives the warning row its one film without a cover.
    QVERIFY(QFile::remove(f.cover("0002.jpg")));
    // The argument columns are split on single spaces, so no argument in a row may contain a
    // space; "--language=en" stays one argument.
    const Run run = runUnder(locale, arguments.split(' '), f);
    QCOMPARE(run.exitCode, exitCode);
    // Rows whose text ends with ", en " are checked only as a prefix plus the trailing " s\n".
    // Every other row must match standard error exactly.
    const QString expected =
        QString(error).replace("FILE", f.dir.filePath("FILE")).replace("PACKAGE", f.package);
    // The summary ends with the time taken.
    if (expected.endsWith(", en "))
        QVERIFY2(QString::fromUtf8(run.err).startsWith(expected) && run.err.endsWith(" s\n"),
                 run.err.constData());
    else
        QCOMPARE(QString::fromUtf8(run.err), expected);
}

// The pages' texts follow the run's language, whatever the locale.
void TestCliLanguage::pagesInTheRunsLanguage_data()
{
    // sameAsLocale is a locale whose own choice of language equals the asked one, so the two runs
    // can be compared.
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("sameAsLocale");
    QTest::newRow("english asked") << QByteArray("fr_FR.UTF-8") << "en" << QByteArray("en_US.UTF-8");
    QTest::newRow("french asked") << QByteArray("en_US.UTF-8") << "fr" << QByteArray("fr_FR.UTF-8");
    // Even from the C locale, --language fr must give the same page as a French locale.
    QTest::newRow("french asked from C") << QByteArray("C.UTF-8") << "fr" << QByteArray("fr_FR.UTF-8");
}

void TestCliLanguage::pagesInTheRunsLanguage()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, language);
    QFETCH(QByteArray, sameAsLocale);
    Fixture f;
    // The page asked for with --language and the page chosen by the matching locale alone must be
    // byte-for-byte the same on standard output.
    const Run asked = runUnder(locale, {"--language", language, "--page", "table", "PACKAGE"}, f);
    const Run byLocale = runUnder(sameAsLocale, {"--page", "table", "PACKAGE"}, f);
    QCOMPARE(asked.exitCode, 0);
    QCOMPARE(byLocale.exitCode, 0);
    QVERIFY(!asked.out.isEmpty());
    QCOMPARE(asked.out, byLocale.out);
    // The two languages give two pages.
    const Run other = runUnder(
        sameAsLocale, {"--language", language == "en" ? "fr" : "en", "--page", "table", "PACKAGE"}, f);
    // The opposite language must change the page; otherwise the equality above could hold for a
    // page that ignores the language.
    QVERIFY(other.out != asked.out);
}

QTEST_GUILESS_MAIN(TestCliLanguage)
#include "test_cli_language.moc"
