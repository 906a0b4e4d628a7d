// SPDX-License-Identifier: GPL-3.0-or-later
// The user texts: every entry, its key and the French defaults where typography matters.

#include "core/common/Localisation.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

// Checks the program's user texts: the table of entries with their keys and French defaults, the
// exact typography of those defaults, and how a text is looked up through an installed translator,
// a named language's file in the translation folder, or Qt's own translations. It also picks a
// translation language from a list of UI language names, and checks that the English file is
// complete and keeps line breaks and markup. The last two tests run lupdate through a CMake script
// on a file in a temporary folder and read the result with a small .ts reader. The tests that
// change the installed translators or the translation folder put them back before any comparison.
class TestLocalisation : public QObject
{
    Q_OBJECT

private slots:
    void entriesHaveDistinctKeysAndTexts();
    void defaults_data();
    void defaults();
    void installedTranslationWins();
    void namedLanguageUsesItsTranslationFile();
    void translationLanguage_data();
    void translationLanguage();
    void englishTranslationIsComplete();
    void englishKeepsLinesAndMarkup_data();
    void englishKeepsLinesAndMarkup();
    void qtOwnTextsInTheChosenLanguage();
    void lupdateFindsEveryText();
    void refreshKeepsEveryTranslation();
};

// Pins the table to 53 entries: every key starts with "Localisation.", no two keys are equal, and
// with no language given every text is non-empty, lacks the character U+2021 and equals the
// entry's French literal read as UTF-8.
void TestLocalisation::entriesHaveDistinctKeysAndTexts()
{
    const auto& all = Localisation::entries();
    QCOMPARE(all.size(), size_t(53));
    QSet<QString> keys;
    for (const auto& entry : all) {
        QVERIFY(QString::fromLatin1(entry.key).startsWith("Localisation."));
        keys.insert(QString::fromLatin1(entry.key));
        QVERIFY2(!entry.text(QString()).isEmpty(), entry.key);
        QVERIFY2(!entry.text(QString()).contains(QChar(0x2021)), entry.key);
        QCOMPARE(entry.text(QString()), QString::fromUtf8(entry.french));
    }
    // A repeated key collapses in the set, so this count falls below 53 even though the table size
    // above passed.
    QCOMPARE(keys.size(), 53);
    // The first and last keys fix the order of the table as well as its contents.
    QCOMPARE(QString::fromLatin1(all.front().key), QStringLiteral("Localisation.StTxtInfos"));
    QCOMPARE(QString::fromLatin1(all.back().key), QStringLiteral("Localisation.Menu_FichierCloseWin"));
}

// Each row compares a default text with its exact string, so a lost trailing blank, a plain space
// where U+00A0 belongs, \n instead of \r, or three dots instead of U+2026 fails the test.
void TestLocalisation::defaults_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("count label ends with a blank")
        << Localisation::Txt_NbFilms() << QStringLiteral("Nombres de films : ");
    QTest::newRow("no-break space in the folder prompt")
        << Localisation::Txt_SelectDossier()
        << QStringLiteral("Sélectionnez le dossier\u00A0de sauvegarde :");
    QTest::newRow("popup items on three lines")
        << Localisation::PopMenuTextTL() << QStringLiteral("Tableau\rListe\rCSS");
    QTest::newRow("blank line in the clipboard message")
        << Localisation::Txt_PressPapCopie()
        << QStringLiteral("Texte copié dans le presse-papiers.\rNe pas oublier de copier le dossier "
                          "\u201CJaquettes\u201D dans le même dossier que le fichier html.\r \rCe dossier va "
                          "s'ouvrir dans le gestionnaire de fichiers.");
    QTest::newRow("markup in the table page's help")
        << Localisation::Txt_AidePageT()
        << QStringLiteral(
               "Survoler une image (Jaquette) avec la souris pour faire apparaître une info-bulle : "
               "<span class=\"code_src\">Titre (Type de Média, Durée)</span>, et cliquer pour "
               "rechercher le film sur internet.");
    QTest::newRow("Alt key and line break")
        << Localisation::StTextNomProg_HT()
        << QStringLiteral("Cliquer pour aller sur le Site Web\rAlt - clic pour envoyer un email");
    QTest::newRow("ellipsis is one character")
        << Localisation::Menu_Preferences() << QStringLiteral("Préférences\u2026");
    // Two rows with two different keys and equal French text; the translator test below relies on
    // such a pair staying separate.
    QTest::newRow("same text, separate entries: copy")
        << Localisation::Menu_EditCopy() << Localisation::Btn_Copier();
    QTest::newRow("same text, separate entries: close")
        << Localisation::Btn_Fermer() << Localisation::Menu_FichierCloseWin();
    QTest::newRow("straight quotes in the info label")
        << Localisation::StTxtInfos().right(17) << QStringLiteral("\"Presse-papiers\".");
}

void TestLocalisation::defaults()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// A translator that knows two texts, standing in for an installed translation file. Like a real
// one, it finds a text by its French source and its key.
class TwoTextTranslator : public QTranslator
{
public:
    // Answers only when both the French source and the key match, so "Copier" under any key other
    // than Menu_EditCopy gets an empty string, which counts as untranslated.
    QString translate(const char* context, const char* source, const char* key = nullptr,
                      int = -1) const override
    {
        if (QByteArray(context) != "Localisation")
            return QString();
        if (QByteArray(source) == "Annuler" && QByteArray(key) == "Localisation.Btn_Annuler")
            return QStringLiteral("Cancel");
        if (QByteArray(source) == "Copier" && QByteArray(key) == "Localisation.Menu_EditCopy")
            return QStringLiteral("Copy");
        return QString();
    }
    // A QTranslator with nothing loaded reports itself empty; this one has no file but does
    // answer, so it reports false.
    bool isEmpty() const override { return false; }
};

// All values are read while the translator is installed and compared only after it is removed, so
// a failing QCOMPARE, which returns from the test, cannot leave it installed.
void TestLocalisation::installedTranslationWins()
{
    TwoTextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const QString cancel = Localisation::Btn_Annuler();
    const QString ok = Localisation::Btn_Ok();
    const QString copyItem = Localisation::Menu_EditCopy();
    const QString copyButton = Localisation::Btn_Copier();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(cancel, QStringLiteral("Cancel"));
    // Btn_Ok is unknown to the translator, so it falls back to its French default "OK".
    QCOMPARE(ok, QStringLiteral("OK"));
    // The same French text under another key is another text.
    QCOMPARE(copyItem, QStringLiteral("Copy"));
    QCOMPARE(copyButton, QStringLiteral("Copier"));
    // Once the translator is removed, the same accessor gives French again, so nothing was cached.
    QCOMPARE(Localisation::Btn_Annuler(), QStringLiteral("Annuler"));
}

void TestLocalisation::namedLanguageUsesItsTranslationFile()
{
    // The folder is saved and restored before the first comparison, for the same reason as the
    // translator above.
    const QString folder = Localisation::translationFolder();
    Localisation::setTranslationFolder(QStringLiteral(FILMSTASH_TEST_TRANSLATIONS));
    const QString english = Localisation::Btn_Annuler(QStringLiteral("en"));
    const QString count = Localisation::Txt_NbFilms(QStringLiteral("en"));
    const QString untranslated = Localisation::Btn_Ok(QStringLiteral("en"));
    // No file exists for "xx", so the text falls back to French instead of failing.
    const QString noFile = Localisation::Btn_Annuler(QStringLiteral("xx"));
    Localisation::setTranslationFolder(folder);
    QCOMPARE(english, QStringLiteral("Cancel"));
    QCOMPARE(count, QStringLiteral("Number of films: "));
    QCOMPARE(untranslated, QStringLiteral("OK"));
    QCOMPARE(noFile, QStringLiteral("Annuler"));
    // The current language is still French: nothing was installed.
    QCOMPARE(Localisation::Btn_Annuler(), QStringLiteral("Annuler"));
}

// Only an English first entry gives "en". Region, script, an encoding suffix after an underscore
// and letter case are ignored, and an empty result means the French defaults. German listed before
// English gives "", so the later English entry does not count.
void TestLocalisation::translationLanguage_data()
{
    QTest::addColumn<QStringList>("uiLanguages");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English, region and script") << QStringList{"en-Latn-US", "en-US", "en"} << "en";
    QTest::newRow("English, environment form") << QStringList{"en_GB.UTF-8"} << "en";
    QTest::newRow("English in capitals") << QStringList{"EN-gb"} << "en";
    QTest::newRow("French") << QStringList{"fr-FR", "fr"} << "";
    QTest::newRow("German first, English later") << QStringList{"de", "de-DE", "en", "en-US"} << "";
    QTest::newRow("C locale") << QStringList{"C"} << "";
    QTest::newRow("nothing known") << QStringList{} << "";
    QTest::newRow("empty name") << QStringList{""} << "";
}

// Which translation a user gets, from the translation folder compiled into the program.
void TestLocalisation::translationLanguage()
{
    QFETCH(QStringList, uiLanguages);
    QFETCH(QString, expected);
    QCOMPARE(Localisation::translationLanguage(uiLanguages), expected);
}

// lrelease leaves unfinished or empty messages out, and such a text would silently stay French.
void TestLocalisation::englishTranslationIsComplete()
{
    // Loads the compiled English file by base name from the folder built into the program, then
    // looks up each entry by French source and key, as the program does.
    QTranslator english;
    QVERIFY(english.load(QStringLiteral("filmstashhtml_en"), Localisation::translationFolder()));
    for (const auto& entry : Localisation::entries())
        QVERIFY2(!english.translate("Localisation", entry.french, entry.key).isEmpty(), entry.key);
}

void TestLocalisation::englishKeepsLinesAndMarkup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The English counterparts of the default rows, read through the named-language path from the
    // translation folder.
    QTest::newRow("popup items on three lines")
        << Localisation::PopMenuTextTL(QStringLiteral("en")) << QStringLiteral("Table\rList\rCSS");
    QTest::newRow("count label ends with a blank")
        << Localisation::Txt_NbFilms(QStringLiteral("en")) << QStringLiteral("Number of films: ");
    QTest::newRow("blank line in the clipboard message")
        << Localisation::Txt_PressPapCopie(QStringLiteral("en"))
        << QStringLiteral(
               "Text copied to the clipboard.\rDo not forget to copy the folder \u201CJaquettes\u201D "
               "into the same folder as the HTML file.\r \rThat folder will now open in the file "
               "manager.");
    QTest::newRow("markup in the table page's help")
        << Localisation::Txt_AidePageT(QStringLiteral("en"))
        << QStringLiteral(
               "Hover over a picture (cover) with the mouse to show a tooltip: <span "
               "class=\"code_src\">Title (Media Type, Duration)</span>, and click to search for the "
               "film on the internet.");
    QTest::newRow("two-line help tag")
        << Localisation::StTextNomProg_HT(QStringLiteral("en"))
        << QStringLiteral("Click to go to the Web Site\rAlt-click to send an email");
}

// The English texts keep the carriage returns and the markup that the window and the pages use.
void TestLocalisation::englishKeepsLinesAndMarkup()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

// Qt's own texts (a field's context menu, the command line's help) follow the language chosen
// for them, so a French program has no English menu items.
void TestLocalisation::qtOwnTextsInTheChosenLanguage()
{
    // With no Qt translation installed, translate returns its source unchanged; that first
    // comparison proves the French result below comes from the installed translation.
    const QString undo = QStringLiteral("&Undo");
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), undo);
    QVERIFY(Localisation::installQtTranslation(*QCoreApplication::instance(), QLocale(QLocale::French)));
    const QString french = QCoreApplication::translate("QLineEdit", "&Undo");
    QVERIFY2(french.contains(QStringLiteral("Annuler")), qPrintable(french));
    // French typography puts a space before the colon, so this shows the command-line parser's
    // texts were translated too.
    QCOMPARE(QCoreApplication::translate("QCommandLineParser", "Options:"), QStringLiteral("Options :"));
    // Qt ships no Zulu translation here, so installing one reports failure.
    QVERIFY(!Localisation::installQtTranslation(*QCoreApplication::instance(), QLocale(QLocale::Zulu)));
}

namespace
{

// A message of a translation file as lupdate writes it.
struct TsMessage {
    QString context;
    QString source;
    QString key;  // the disambiguation, <comment>
    QString type; // of the translation: "", "unfinished", "vanished" or "obsolete"
    QString translation;
};

// The text of an element; lupdate writes control characters (the carriage returns) as
// <byte value="xd"/> inside it.
QString elementText(QXmlStreamReader& xml)
{
    // The caller stands on the element's start tag, so depth starts at 1 and the loop ends at the
    // matching end tag. It also stops at the end of the input, so a truncated file cannot loop
    // forever.
    QString text;
    for (int depth = 1; depth > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            // A value such as "xd" loses its leading 'x' and "d" is read as hex 13, a carriage
            // return. The self-closing byte element also yields an EndElement, which restores the
            // depth.
            if (xml.name() == QLatin1String("byte"))
                text += QChar(
                    char16_t(xml.attributes().value(QLatin1String("value")).mid(1).toUInt(nullptr, 16)));
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return text;
}

// Every <message> opens a new record under the most recent <name>, and later source, comment and
// translation elements fill the last record. An unreadable file or any XML error gives an empty
// list, which callers treat as failure.
QList<TsMessage> readTs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<TsMessage> messages;
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("name"))
            context = xml.readElementText();
        else if (name == QLatin1String("message"))
            messages.append({context, {}, {}, {}, {}});
        else if (messages.isEmpty())
            continue;
        else if (name == QLatin1String("source"))
            messages.last().source = elementText(xml);
        else if (name == QLatin1String("comment"))
            messages.last().key = xml.readElementText();
        else if (name == QLatin1String("translation")) {
            // The type attribute must be read before elementText moves the reader past the start
            // tag.
            messages.last().type = xml.attributes().value(QLatin1String("type")).toString();
            messages.last().translation = elementText(xml);
        }
    }
    return xml.hasError() ? QList<TsMessage>{} : messages;
}

// Runs the script behind the update_translations target on one translation file.
bool updateTranslations(const QString& tsFile)
{
    // Passes the lupdate path, the source folder and the one .ts file as -D definitions, which
    // CMake requires before -P. Errors go to the test's output, and the result is true only on a
    // normal exit with code 0 within 30 seconds.
    QProcess cmake;
    cmake.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    cmake.start(QStringLiteral(FILMSTASH_CMAKE),
                {QStringLiteral("-DLUPDATE=" FILMSTASH_LUPDATE),
                 QStringLiteral("-DSOURCE_DIR=" FILMSTASH_SOURCE_DIR), QStringLiteral("-DTS_FILES=") + tsFile,
                 QStringLiteral("-P"), QStringLiteral(FILMSTASH_UPDATE_SCRIPT)});
    return cmake.waitForFinished(30000) && cmake.exitStatus() == QProcess::NormalExit &&
           cmake.exitCode() == 0;
}

} // namespace

// Qt's own tool finds all the texts in the code, each with its French text and its key, so a
// translation file can be started or refreshed without writing a text by hand.
void TestLocalisation::lupdateFindsEveryText()
{
    // The file does not exist yet, so lupdate creates it and every message comes out unfinished,
    // with an empty translation.
    QTemporaryDir dir;
    const QString ts = dir.filePath(QStringLiteral("filmstashhtml_xx.ts"));
    QVERIFY(updateTranslations(ts));
    // Messages are keyed by their disambiguation. A key found twice would collapse, and a stray
    // message in the context would add one, so the count of 53 checks both.
    QHash<QString, TsMessage> found;
    for (const TsMessage& message : readTs(ts))
        if (message.context == QLatin1String("Localisation"))
            found.insert(message.key, message);
    QCOMPARE(found.size(), 53);
    for (const auto& entry : Localisation::entries()) {
        const QString key = QString::fromLatin1(entry.key);
        QVERIFY2(found.contains(key), entry.key);
        // The source lupdate extracted must equal the French default that the program shows.
        QCOMPARE(found[key].source, entry.text(QString()));
        QCOMPARE(found[key].type, QStringLiteral("unfinished"));
    }
}

// Refreshing the program's English file keeps every translation in it (a text the code no longer
// finds would be marked vanished and drop out of the program), and every text of the code,
// whoever added it, has its English translation.
void TestLocalisation::refreshKeepsEveryTranslation()
{
    // Works on a copy in a temporary folder, so the project's own English file is never rewritten.
    QTemporaryDir dir;
    const QString ts = dir.filePath(QStringLiteral("filmstashhtml_en.ts"));
    QVERIFY(QFile::copy(QStringLiteral(FILMSTASH_TS_FILE), ts));
    const QList<TsMessage> before = readTs(ts);
    QVERIFY(updateTranslations(ts));
    const QList<TsMessage> after = readTs(ts);
    // readTs gives an empty list on failure, so the loop below would pass without this check.
    QVERIFY(!after.isEmpty());
    for (const TsMessage& message : after) {
        const QString name = message.context + QLatin1String(": ") + message.source;
        if (message.type == QLatin1String("vanished") || message.type == QLatin1String("obsolete"))
            QFAIL(qPrintable(QStringLiteral("lupdate finds no such text in the code (call tr() or "
                                            "QCoreApplication::translate with the literal text): ") +
                             name));
        // An empty type means the translation is finished; unfinished ones are left out by
        // lrelease and would stay French.
        QVERIFY2(message.type.isEmpty() && !message.translation.isEmpty(),
                 qPrintable(QStringLiteral("no English translation: ") + name));
    }
    // Equal counts mean the refresh neither added a message for a new text nor dropped one.
    QCOMPARE(after.size(), before.size());
}

// Runs the tests under a QCoreApplication, which the translator tests need for installing
// translators and for QCoreApplication::instance().
QTEST_GUILESS_MAIN(TestLocalisation)
#include "test_localisation.moc"
