// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the underlined letters of captions.

#include "core/common/Mnemonics.h"

#include <QTest>

// Checks the caption mnemonic helpers with data-driven QTest slots: each _data slot declares named
// columns and adds rows, and QTest then runs the matching slot once per row, which fetches the
// columns by name and compares. assign puts an ampersand before one letter of each caption,
// skipping letters already used, while plain and markedLetter read a marked caption back.
class TestMnemonics : public QObject
{
    Q_OBJECT

private slots:
    void assign_data();
    void assign();
    void readBack_data();
    void readBack();
};

void TestMnemonics::assign_data()
{
    // taken holds letters already in use elsewhere; they are matched regardless of case.
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QStringList>("expected");

    // clang-format off
    QTest::newRow("first letters") << QStringList{"Ouvrir", "Copier"} << "" << QStringList{"&Ouvrir", "&Copier"};
    // Copier takes C, so Coller falls back to its o, and Couper, with C and o gone, gets u.
    QTest::newRow("a letter is used once") << QStringList{"Copier", "Coller", "Couper"} << ""
                                           << QStringList{"&Copier", "C&oller", "Co&uper"};
    QTest::newRow("case does not count") << QStringList{"Aa", "aB"} << "" << QStringList{"&Aa", "a&B"};
    // With a and r taken, both r letters and the accented ê are passed over, leaving t.
    QTest::newRow("taken letters are skipped") << QStringList{"Arrêter"} << "aR" << QStringList{"Arrê&ter"};
    QTest::newRow("accented letters are skipped") << QStringList{"Édition"} << "" << QStringList{"É&dition"};
    // a and b are taken and the space is no letter, so the digit 2 is the first free choice.
    QTest::newRow("digits count") << QStringList{"ab 2"} << "ab" << QStringList{"ab &2"};
    QTest::newRow("symbols stay unmarked") << QStringList{"✎", "…"} << "" << QStringList{"✎", "…"};
    // The second caption starts with b, still free, so it is marked at once.
    QTest::newRow("the next free letter") << QStringList{"ab", "ba"} << "" << QStringList{"&ab", "&ba"};
    QTest::newRow("a third with none left") << QStringList{"ab", "ba", "ab"} << ""
                                            << QStringList{"&ab", "&ba", "ab"};
    // The free D is marked, and the caption's own ampersand is doubled so it shows as itself: R,
    // &&, &D.
    QTest::newRow("an ampersand shows as itself") << QStringList{"R&D"} << "r" << QStringList{"R&&&D"};
    // clang-format on
}

void TestMnemonics::assign()
{
    QFETCH(QStringList, captions);
    QFETCH(QString, taken);
    QFETCH(QStringList, expected);
    QCOMPARE(Mnemonics::assign(captions, taken), expected);
}

void TestMnemonics::readBack_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("letter");

    // clang-format off
    QTest::newRow("marked") << "A&rrêter" << "Arrêter" << "r";
    QTest::newRow("upper case letter") << "&Ouvrir" << "Ouvrir" << "o";
    QTest::newRow("unmarked") << "Ouvrir" << "Ouvrir" << "";
    // The && pair is read back as one literal ampersand, and the third & marks D.
    QTest::newRow("ampersand and mark") << "R&&&D" << "R&D" << "d";
    QTest::newRow("ampersand only") << "R&&D" << "R&D" << "";
    // A lone ampersand at the end marks nothing and stays in the plain text.
    QTest::newRow("trailing mark sign") << "R&" << "R&" << "";
    // clang-format on
}

void TestMnemonics::readBack()
{
    QFETCH(QString, caption);
    QFETCH(QString, plain);
    QFETCH(QString, letter);
    QCOMPARE(Mnemonics::plain(caption), plain);
    const QChar marked = Mnemonics::markedLetter(caption);
    // A null QChar is mapped to an empty QString, since QString(QChar()) would hold one U+0000
    // character and never equal the empty expected value.
    QCOMPARE(marked.isNull() ? QString() : QString(marked), letter);
}

QTEST_APPLESS_MAIN(TestMnemonics)
#include "test_mnemonics.moc"
