// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/update/InfoLinks.h"
#include "core/update/VersionFile.h"

#include <QTest>

// Lets QTest data columns hold the kind enum.
Q_DECLARE_METATYPE(VersionOutcome::Kind)

// Reading the version file and the addresses of the footer links.
class TestVersionFile : public QObject
{
    Q_OBJECT

private slots:
    void evaluate_data();
    void evaluate();
    void securePageOpens_data();
    void securePageOpens();
    void addresses();
    void mailTo_data();
    void mailTo();
};

namespace
{

// The address a reply was read from; Evaluate gives it back for the history button.
const QString History = QStringLiteral("http://127.0.0.1:8080/prg/Tessel/FilmstashHTML_V.txt");
const QString Page = QStringLiteral("http://site.example.org/filmstashhtml.html");
// The first two lines of a well-formed file: the marker line and the new version's page.
const QString Head = QStringLiteral("Release Notes FilmstashHTML\r") + Page + QStringLiteral("\r");

// The build's own version first, then the three messages and the four button labels, matched by
// the texts the cases expect.
const VersionCheckTexts Texts{QStringLiteral("v.1.0.0"),     QStringLiteral("up to date"),
                              QStringLiteral("new version"), QStringLiteral("cannot check"),
                              QStringLiteral("Ok"),          QStringLiteral("History"),
                              QStringLiteral("Web site"),    QStringLiteral("Close")};

QString page(const QString& content)
{
    // A reply as Evaluate reads it: the address asked, a CR, then the body; a transport failure is
    // instead a bare number.
    return History + QLatin1Char('\r') + content;
}

} // namespace

void TestVersionFile::evaluate_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<VersionOutcome::Kind>("kind");
    QTest::addColumn<QString>("explanation");

    using K = VersionOutcome::Kind;
    // clang-format off
    QTest::newRow("up to date")            << page(Head + "v.1.0.0\rnotes")              << K::UpToDate   << "v.1.0.0";
    QTest::newRow("up to date, no notes")  << page(Head + "v.1.0.0")                     << K::UpToDate   << "v.1.0.0";
    QTest::newRow("newer")                 << page(Head + "v.1.2.0\rFaster export.")     << K::NewVersion << "v.1.2.0\rFaster export.";
    QTest::newRow("older")                 << page(Head + "v.0.9.0\rOld.")               << K::NewVersion << "v.0.9.0\rOld.";
    QTest::newRow("trailing blank")        << page(Head + "v.1.0.0 \rnotes")             << K::NewVersion << "v.1.0.0 \rnotes";
    // LF, CR LF and CR line ends all come out as CR in the explanation, and the final break goes.
    QTest::newRow("LF line ends")          << page("Release Notes\n" + Page + "\nv.2.0\na\nb\n")   << K::NewVersion << "v.2.0\ra\rb";
    QTest::newRow("CR LF line ends")       << page("Release Notes\r\n" + Page + "\r\nv.2.0\r\na\r\nb\r\n") << K::NewVersion << "v.2.0\ra\rb";
    QTest::newRow("CR line ends")          << page("Release Notes\r" + Page + "\rv.2.0\ra\rb\r")   << K::NewVersion << "v.2.0\ra\rb";
    // Bullets by example: "-- first -- second" gives "• first\r• second", while "x-- y-- z" gives
    // "x• y-- z".
    QTest::newRow("bulleted notes")        << page(Head + "v.2.0\r-- first -- second")   << K::NewVersion << "v.2.0\r• first\r• second";
    QTest::newRow("only the first -- ")    << page(Head + "v.2.0\rx-- y-- z")            << K::NewVersion << "v.2.0\rx• y-- z";
    // Trailing breaks, mixed CR and LF, are removed, while breaks between notes stay.
    QTest::newRow("trailing breaks go")    << page(Head + "v.2.0\rnote\r\r\n\r")         << K::NewVersion << "v.2.0\rnote";
    QTest::newRow("inner breaks stay")     << page(Head + "v.2.0\r\ra\r\rb")             << K::NewVersion << "v.2.0\r\ra\r\rb";
    // The notes end before the "Older versions" section, and the blank line before it goes too.
    QTest::newRow("older versions cut")    << page(Head + "v.2.0\r-- new\r\rOlder versions\rv.1.0 -- old") << K::NewVersion << "v.2.0\r• new";
    // Markers match in any case; a marker on the line after the version leaves the explanation as
    // "v.2.0\r".
    QTest::newRow("markers in any case")   << page("RELEASE NOTES\r" + Page + "\rv.2.0\rolder VERSIONS -- x") << K::NewVersion << "v.2.0\r";
    QTest::newRow("fewer than three lines") << page("Release Notes\r" + Page)            << K::Failure    << "";
    QTest::newRow("wrong first line")      << page("Notes\r" + Page + "\rv.2.0")         << K::Failure    << "";
    QTest::newRow("ftp page")              << page("Release Notes\rftp://a.example\rv.2.0") << K::Failure << "";
    QTest::newRow("https without slashes") << page("Release Notes\rhttps:a.example\rv.2.0") << K::Failure << "";
    QTest::newRow("no v. on line 3")       << page(Head + "1.2.0")                       << K::Failure    << "";
    QTest::newRow("older versions early")  << page(Head + "Older versions\rv.2.0")      << K::Failure    << "";
    QTest::newRow("error page")            << page("<html><body>404 Not Found</body></html>") << K::Failure << "";
    QTest::newRow("empty content")         << page("")                                   << K::Failure    << "";
    // A bare number becomes "Server Error " plus that number.
    QTest::newRow("transport failure")     << QString("3")                              << K::Failure    << "Server Error 3";
    // clang-format on
}

// The box, its buttons and what each opens follow from the kind: failures beep, say only Ok
// with the caution icon and open nothing; an up-to-date version offers the history as cancel;
// a new one offers its page, closing, and the history.
void TestVersionFile::evaluate()
{
    QFETCH(QString, reply);
    QFETCH(VersionOutcome::Kind, kind);
    QFETCH(QString, explanation);

    const VersionOutcome outcome = VersionFile::Evaluate(reply, Texts);
    QCOMPARE(outcome.kind, kind);
    QCOMPARE(outcome.explanation, explanation);
    // Buttons are numbered 1 to 3 in act, cancel, alt order; 0 opens nothing in every case.
    const QStringList opened{outcome.addressFor(1), outcome.addressFor(2), outcome.addressFor(3)};
    QVERIFY(outcome.addressFor(0).isEmpty());
    switch (kind) {
    case VersionOutcome::Kind::Failure:
        QVERIFY(outcome.beep);
        QCOMPARE(outcome.message, QStringLiteral("cannot check"));
        QCOMPARE((QStringList{outcome.btnAct, outcome.btnCancel, outcome.btnAlt}),
                 (QStringList{"Ok", "", ""}));
        QCOMPARE(outcome.icon, qint16(1));
        QCOMPARE(opened, (QStringList{"", "", ""}));
        break;
    case VersionOutcome::Kind::UpToDate:
        QVERIFY(!outcome.beep);
        QCOMPARE(outcome.message, QStringLiteral("up to date"));
        QCOMPARE((QStringList{outcome.btnAct, outcome.btnCancel, outcome.btnAlt}),
                 (QStringList{"Ok", "History", ""}));
        QCOMPARE(outcome.icon, qint16(0));
        QCOMPARE(opened, (QStringList{"", History, ""}));
        break;
    case VersionOutcome::Kind::NewVersion:
        QVERIFY(!outcome.beep);
        QCOMPARE(outcome.message, QStringLiteral("new version"));
        QCOMPARE((QStringList{outcome.btnAct, outcome.btnCancel, outcome.btnAlt}),
                 (QStringList{"Web site", "Close", "History"}));
        QCOMPARE(outcome.icon, qint16(0));
        QCOMPARE(opened, (QStringList{Page, "", History}));
        break;
    }
}

void TestVersionFile::securePageOpens_data()
{
    QTest::addColumn<QString>("address");
    // The https scheme is kept, capitals included, exactly as the file gives it.
    QTest::newRow("https") << QStringLiteral("https://site.example.org/new.html");
    QTest::newRow("capitals") << QStringLiteral("HTTPS://site.example.org/new.html");
}

// A site that serves its pages over https names the new version's page with https.
void TestVersionFile::securePageOpens()
{
    QFETCH(QString, address);
    const VersionOutcome outcome =
        VersionFile::Evaluate(page("Release Notes\r" + address + "\rv.2.0\r-- safer"), Texts);
    QCOMPARE(outcome.kind, VersionOutcome::Kind::NewVersion);
    QCOMPARE(outcome.explanation, QStringLiteral("v.2.0\r• safer"));
    QCOMPARE(outcome.addressFor(1), address);
}

void TestVersionFile::addresses()
{
    const QString site = QStringLiteral("http://127.0.0.1:4242");
    // Each address is the base address with a fixed path added; the home page is the site itself.
    QCOMPARE(InfoLinks::VersionFileAddress(site), site + "/prg/Tessel/FilmstashHTML_V.txt");
    QCOMPARE(InfoLinks::FaqPage(site), site + "/prg/Tessel/FilmstashHTML_FAQ.html");
    QCOMPARE(InfoLinks::HomePage(site), site);
    QCOMPARE(InfoLinks::DownloadPage("http://dl.example.net"),
             QStringLiteral("http://dl.example.net/find/mac/cinetrove"));
}

void TestVersionFile::mailTo_data()
{
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("typeCompil");
    QTest::addColumn<QString>("expected");
    // Every character outside the unreserved set is escaped: @, +, &, ?, parentheses, and an
    // accented letter as its UTF-8 bytes (%C3%A9).
    QTest::newRow("mac build")
        << "contact@example.org"
        << "Mac INTEL - Cocoa (Xojo 2019r3.1)"
        << "mailto:contact%40example.org?Subject=A%20propos%20de%20FilmstashHTML%20v.0.0.0"
           "%20Mac%20INTEL%20-%20Cocoa%20%28Xojo%202019r3.1%29";
    QTest::newRow("linux build, accented address")
        << "josé+films@example.org"
        << "Linux x86_64 - Qt (GCC 12.2.0)"
        << "mailto:jos%C3%A9%2Bfilms%40example.org?Subject=A%20propos%20de%20FilmstashHTML%20v.0.0.0"
           "%20Linux%20x86_64%20-%20Qt%20%28GCC%2012.2.0%29";
    QTest::newRow("subject with & and ?")
        << "a@b.c"
        << "X & Y?"
        << "mailto:a%40b.c?Subject=A%20propos%20de%20FilmstashHTML%20v.0.0.0"
           "%20X%20%26%20Y%3F";
}

void TestVersionFile::mailTo()
{
    QFETCH(QString, contact);
    QFETCH(QString, typeCompil);
    QFETCH(QString, expected);
    // The version is passed in directly, so the subject does not depend on the running build.
    QCOMPARE(InfoLinks::MailTo(contact, QStringLiteral("v.0.0.0"), typeCompil), expected);
}

QTEST_GUILESS_MAIN(TestVersionFile)
#include "test_versionfile.moc"
