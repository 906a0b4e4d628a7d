// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppTestMain.h"
#include "ScriptedDialogHost.h"
#include "core/pages/PageSettings.h"
#include "desktop/window/AnchorPane.h"
#include "desktop/window/BuildDescription.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/FieldAlignment.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <memory>

// The main window as the user first sees it: its controls, their places, how they follow the
// window's size, the Tab order, the layout touch-up, the build text and the logo.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingLogoLeavesCanvasEmpty(); // first: the logo is kept once loaded
    void beforeOpen();
    void controls_data();
    void controls();
    void sizeLimits();
    void creationOrderAndInvisibleControls();
    void textsAndSettings();
    void focusOrder();
    void decPosCtrlShiftsByKind();
    void typeCompil();
    void startsWithFocusInTitle();
    void coloursFollowDesktopPalette();
    void textsFitAtDesktopFontSizes_data();
    void textsFitAtDesktopFontSizes();

private:
    static std::unique_ptr<MainWindow> openedWindow();
    static QWidget* control(MainWindow& window, const QString& name);
};

std::unique_ptr<MainWindow> TestWindow::openedWindow()
{
    ScriptedDialogHost host;
    auto window = std::make_unique<MainWindow>(testApp().programState());
    window->Open();
    if (!host.events.isEmpty())
        QTest::qFail(
            qPrintable(QStringLiteral("the window's Open put up ") + host.events.join(QStringLiteral(", "))),
            __FILE__, __LINE__);
    return window;
}

QWidget* TestWindow::control(MainWindow& window, const QString& name)
{
    return window.centralWidget()->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

void TestWindow::initTestCase()
{
    // An existing preferences file, empty: the window opens as on any later start, without the
    // first-run notes.
    QVERIFY(QDir().mkpath(testConfigFolder()));
    QFile prefs(testConfigFolder() + QStringLiteral("/FilmstashHTML Prefs.txt"));
    QVERIFY(prefs.open(QIODevice::WriteOnly));
}

void TestWindow::missingLogoLeavesCanvasEmpty()
{
    Q_CLEANUP_RESOURCE(images);
    QVERIFY(Cinetrove().isNull());
    {
        const auto window = openedWindow();
        QVERIFY(window->isVisible());
        QVERIFY(controlsOf(window).CanCinetrove->backdrop().isNull());
    }
    Q_INIT_RESOURCE(images);
    const auto window = openedWindow();
    QCOMPARE(controlsOf(window).CanCinetrove->backdrop().size(), QSize(32, 32));
}

void TestWindow::beforeOpen()
{
    MainWindow window(testApp().programState());
    QCOMPARE(controlsOf(&window).TextFieldFich->geometry(), QRect(143, 84, 234, 22));
    QCOMPARE(controlsOf(&window).StaticTextVersion->text(), QStringLiteral("v.0.0.0"));
    QCOMPARE(controlsOf(&window).StaticTextBuild->text(), QStringLiteral("…"));
    QCOMPARE(controlsOf(&window).TextFieldRech->toolTip(), QStringLiteral("Exemples :"));
    QVERIFY(!window.isVisible());
}

void TestWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("opened");  // after Open, text fields one point higher
    QTest::addColumn<QRect>("resized"); // with the content 200 wider and 100 higher

    // clang-format off
    QTest::newRow("1")  << "PushBtnOuvFich"    << "QPushButton"    << QRect(20, 85, 111, 20)   << QRect(20, 85, 111, 20);
    QTest::newRow("2")  << "TextFieldFich"     << "QLineEdit"      << QRect(143, 83, 234, 22)  << QRect(143, 83, 434, 22);
    QTest::newRow("3")  << "TextAreaResult"    << "QPlainTextEdit" << QRect(20, 212, 560, 468) << QRect(20, 212, 760, 568);
    QTest::newRow("4")  << "LabelInfo"         << "QLabel"         << QRect(20, 14, 516, 60)   << QRect(20, 14, 716, 60);
    QTest::newRow("5")  << "PushBtnPressPap"   << "QPushButton"    << QRect(460, 182, 120, 20) << QRect(660, 182, 120, 20);
    QTest::newRow("7")  << "ProgWheelMoul"     << "BusyWheel"      << QRect(389, 87, 16, 16)   << QRect(589, 87, 16, 16);
    QTest::newRow("9")  << "PushBtnSauv"       << "QPushButton"    << QRect(417, 85, 163, 20)  << QRect(617, 85, 163, 20);
    QTest::newRow("10") << "TextFieldTitre"    << "QLineEdit"      << QRect(109, 117, 471, 22) << QRect(109, 117, 671, 22);
    QTest::newRow("11") << "PopupMenuTextTL"   << "QComboBox"      << QRect(108, 182, 139, 20) << QRect(108, 182, 139, 20);
    QTest::newRow("12") << "PushBtnRafraich"   << "QPushButton"    << QRect(20, 182, 32, 20)   << QRect(20, 182, 32, 20);
    QTest::newRow("13") << "StaticTextVersion" << "QLabel"         << QRect(523, 682, 57, 16)  << QRect(723, 782, 57, 16);
    QTest::newRow("15") << "StaticTextBuild"   << "QLabel"         << QRect(20, 682, 222, 16)  << QRect(20, 782, 222, 16);
    QTest::newRow("16") << "StaticTextNomProg" << "QLabel"         << QRect(250, 682, 100, 16) << QRect(250, 782, 300, 16);
    QTest::newRow("17") << "CanCinetrove"      << "LogoCanvas"     << QRect(548, 12, 32, 32)   << QRect(748, 12, 32, 32);
    QTest::newRow("18") << "LabelTitre"        << "QLabel"         << QRect(20, 119, 80, 20)   << QRect(20, 119, 80, 20);
    QTest::newRow("19") << "TextFieldRech"     << "QLineEdit"      << QRect(169, 147, 379, 22) << QRect(169, 147, 579, 22);
    QTest::newRow("20") << "LabelRech"         << "QLabel"         << QRect(20, 149, 140, 20)  << QRect(20, 149, 140, 20);
    QTest::newRow("21") << "TextFieldRempl"    << "QLineEdit"      << QRect(560, 147, 20, 22)  << QRect(760, 147, 20, 22);
    QTest::newRow("22") << "LabelPage"         << "QLabel"         << QRect(64, 182, 44, 20)   << QRect(64, 182, 44, 20);
    // clang-format on
}

void TestWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, opened);
    QFETCH(QRect, resized);

    const auto window = openedWindow();
    QWidget* widget = control(*window, name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    QCOMPARE(window->centralWidget()->size(), MainWindow::DesignSize);
    QCOMPARE(widget->geometry(), opened);

    window->resize(window->size() + QSize(200, 100));
    QTRY_COMPARE(window->centralWidget()->size(), MainWindow::DesignSize + QSize(200, 100));
    QCOMPARE(widget->geometry(), resized);
}

void TestWindow::sizeLimits()
{
    const auto window = openedWindow();
    window->resize(100, 100);
    QTRY_COMPARE(window->centralWidget()->size(), QSize(600, 300));
    QCOMPARE(controlsOf(window).TextAreaResult->geometry(), QRect(20, 212, 560, 68));
    QCOMPARE(controlsOf(window).StaticTextBuild->geometry(), QRect(20, 282, 222, 16));
    QCOMPARE(window->maximumSize(), QSize(32000, 32000));
}

void TestWindow::creationOrderAndInvisibleControls()
{
    MainWindow window(testApp().programState());
    const auto* pane = qobject_cast<AnchorPane*>(window.centralWidget());
    QVERIFY(pane);
    QStringList names;
    for (const QWidget* widget : pane->controls())
        names << widget->objectName();
    const QStringList visible{"PushBtnOuvFich",    "TextFieldFich",   "TextAreaResult",    "LabelInfo",
                              "PushBtnPressPap",   "ProgWheelMoul",   "PushBtnSauv",       "TextFieldTitre",
                              "PopupMenuTextTL",   "PushBtnRafraich", "StaticTextVersion", "StaticTextBuild",
                              "StaticTextNomProg", "CanCinetrove",    "LabelTitre",        "TextFieldRech",
                              "LabelRech",         "TextFieldRempl",  "LabelPage"};
    QCOMPARE(names, visible);

    QVERIFY(window.findChild<QThread*>("ThreadMouline"));
    QVERIFY(!window.findChild<QThread*>("ThreadMouline")->isRunning());
    QVERIFY(window.findChild<QTimer*>("TimerFinProcess"));
    QCOMPARE(window.findChild<QTimer*>("TimerFinProcess")->interval(), 100);
    QVERIFY(!window.findChild<QTimer*>("TimerFinProcess")->isActive());
    QVERIFY(window.findChild<QTimer*>("TimerVerMaJ"));
    QCOMPARE(window.findChild<QTimer*>("TimerVerMaJ")->interval(), 1);
    QVERIFY(!window.findChild<QTimer*>("TimerVerMaJ")->isActive());
    QVERIFY(window.findChild<QNetworkAccessManager*>("SocketVerMaJ"));
    QCOMPARE(window.findChild<QNetworkAccessManager*>("SocketVerMaJ")->proxy().type(),
             QNetworkProxy::NoProxy);
}

void TestWindow::textsAndSettings()
{
    const auto window = openedWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("FilmstashHTML"));
    QCOMPARE(controlsOf(window).PushBtnOuvFich->text(), QStringLiteral("&Ouvrir Fichier"));
    QCOMPARE(controlsOf(window).PushBtnSauv->text(), QStringLiteral("&Enregistrer sous…"));
    QCOMPARE(controlsOf(window).PushBtnPressPap->text(), QStringLiteral("&Copier le texte"));
    QCOMPARE(controlsOf(window).LabelTitre->text(), QStringLiteral("&Titre page :"));
    QCOMPARE(controlsOf(window).LabelRech->text(), QStringLiteral("&Lien de recherche :"));
    QVERIFY(controlsOf(window).LabelInfo->text().startsWith(
        QStringLiteral("Ce programme exporte la base de données de Cinetrove en HTML.")));
    QCOMPARE(controlsOf(window).PushBtnRafraich->text(), QStringLiteral("✎"));
    QCOMPARE(controlsOf(window).PushBtnRafraich->font().pixelSize(), 16);
    QCOMPARE(controlsOf(window).PushBtnRafraich->toolTip(), QStringLiteral("Rafraîchir"));

    QCOMPARE(controlsOf(window).TextFieldFich->text(), QStringLiteral("…"));
    QVERIFY(controlsOf(window).TextFieldFich->isReadOnly());
    QCOMPARE(controlsOf(window).TextFieldTitre->text(), QStringLiteral("My Movies list"));
    QVERIFY(controlsOf(window).TextFieldRech->text().startsWith(QStringLiteral("http://")));
    QVERIFY(controlsOf(window).TextFieldRech->text().endsWith(QStringLiteral("/search?q=")));
    QCOMPARE(controlsOf(window).TextFieldRech->toolTip(), QStringLiteral("Exemples :\n") +
                                                              controlsOf(window).TextFieldRech->text() +
                                                              QLatin1Char('\n') + FilmDatabaseSearchPrefix);
    QVERIFY(FilmDatabaseSearchPrefix.endsWith(QStringLiteral("/recherche/?q=")));
    QCOMPARE(controlsOf(window).TextFieldRempl->text(), QStringLiteral("+"));
    QCOMPARE(controlsOf(window).TextFieldRempl->toolTip(),
             QStringLiteral("Remplacer les caractères “ ” (espace) par ce caractère (habituellement “+”)"));

    QStringList items;
    for (int i = 0; i < controlsOf(window).PopupMenuTextTL->count(); ++i)
        items << controlsOf(window).PopupMenuTextTL->itemText(i);
    QCOMPARE(items, (QStringList{"Tableau", "Liste", "CSS"}));
    QCOMPARE(controlsOf(window).PopupMenuTextTL->currentIndex(), 0);

    QVERIFY(controlsOf(window).ProgWheelMoul->isHidden());
    QVERIFY(controlsOf(window).LabelInfo->wordWrap());
    QCOMPARE(controlsOf(window).TextAreaResult->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(controlsOf(window).TextAreaResult->toPlainText().isEmpty());

    QCOMPARE(controlsOf(window).StaticTextVersion->text(), QStringLiteral("v.1.0.0"));
    QCOMPARE(controlsOf(window).StaticTextBuild->text(), Desktop::buildDescription());
    QCOMPARE(controlsOf(window).StaticTextNomProg->text(), QStringLiteral("FilmstashHTML"));
    QCOMPARE(controlsOf(window).StaticTextNomProg->toolTip(),
             QStringLiteral("Cliquer pour aller sur le Site Web\nAlt - clic pour envoyer un email"));
    const QList<QPair<QLabel*, Qt::Alignment>> footer{
        {controlsOf(window).StaticTextVersion, Qt::AlignRight},
        {controlsOf(window).StaticTextBuild, Qt::AlignLeft},
        {controlsOf(window).StaticTextNomProg, Qt::AlignHCenter}};
    for (const auto& [label, alignment] : footer) {
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pixelSize(), 10);
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, alignment);
    }
}

void TestWindow::focusOrder()
{
    const auto window = openedWindow();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    controlsOf(window).TextFieldTitre->setFocus();
    QStringList visited;
    for (int i = 0; i < 14; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    const QStringList expected{"TextFieldRech",   "TextFieldRempl",  "PushBtnOuvFich",    "PushBtnSauv",
                               "PushBtnRafraich", "PopupMenuTextTL", "PushBtnPressPap",   "TextAreaResult",
                               "TextFieldFich",   "StaticTextBuild", "StaticTextNomProg", "StaticTextVersion",
                               "CanCinetrove",    "TextFieldTitre"};
    QCOMPARE(visited, expected);
    // The footer's links take the focus from the keyboard only: a click leaves it where it was.
    QTest::mouseClick(controlsOf(window).StaticTextBuild, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    QCOMPARE(QApplication::focusWidget(), controlsOf(window).TextFieldTitre);
}

void TestWindow::decPosCtrlShiftsByKind()
{
    QMainWindow window;
    auto* content = new QWidget;
    window.setCentralWidget(content);
    const QList<QWidget*> controls{new QLineEdit(content), new QSlider(content), new QProgressBar(content),
                                   new QPushButton(content), new QPlainTextEdit(content)};
    for (int i = 0; i < controls.size(); ++i)
        controls[i]->setGeometry(10, 10 + 40 * i, 100, 20);
    Desktop::alignFieldsWithLabels(&window);
    QList<int> tops;
    for (const QWidget* widget : controls)
        tops << widget->y();
    QCOMPARE(tops, (QList<int>{9, 52, 90, 130, 170}));
}

void TestWindow::typeCompil()
{
    const QString text = Desktop::buildDescription();
    static const QRegularExpression shape(QStringLiteral("^\\S+ \\S+ - Qt \\((GCC|Clang|MSVC) [0-9.]+\\)$"));
    QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
#ifdef Q_OS_LINUX
    QVERIFY(text.startsWith(QStringLiteral("Linux ") + QSysInfo::currentCpuArchitecture() +
                            QStringLiteral(" - Qt (")));
#endif
}

FILMSTASH_APP_TEST_MAIN(TestWindow)
// Typing right after the start goes to the page title, not to the read-only catalogue field.
void TestWindow::startsWithFocusInTitle()
{
    const auto window = openedWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), controlsOf(window).TextFieldTitre);
}

namespace
{

QPalette darkPalette()
{
    QPalette dark;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(0x20, 0x20, 0x20));
        dark.setColor(group, QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
        dark.setColor(group, QPalette::Base, QColor(0x10, 0x10, 0x10));
        dark.setColor(group, QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
        dark.setColor(group, QPalette::Button, QColor(0x30, 0x30, 0x30));
        dark.setColor(group, QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    }
    return dark; // disabled text like enabled text, as some schemes have it
}

int lightness(const QColor& colour)
{
    return colour.toHsl().lightness();
}

} // namespace

// On a dark scheme the labels and fields draw the scheme's light text, and turned-off ones
// still look turned off; a window open when the scheme changes follows it.
void TestWindow::coloursFollowDesktopPalette()
{
    const QPalette light = QApplication::palette();
    const auto window = openedWindow();
    QApplication::setPalette(darkPalette());
    QCoreApplication::processEvents();
    const auto check = [&window](const char* when) {
        const struct {
            QWidget* control;
            QPalette::ColorRole text, background;
        } controls[] = {
            {controlsOf(window).LabelInfo, QPalette::WindowText, QPalette::Window},
            {controlsOf(window).LabelTitre, QPalette::WindowText, QPalette::Window},
            {controlsOf(window).LabelRech, QPalette::WindowText, QPalette::Window},
            {controlsOf(window).StaticTextBuild, QPalette::WindowText, QPalette::Window},
            {controlsOf(window).StaticTextVersion, QPalette::WindowText, QPalette::Window},
            {controlsOf(window).StaticTextNomProg, QPalette::WindowText, QPalette::Window},
            {controlsOf(window).TextFieldTitre, QPalette::Text, QPalette::Base},
            {controlsOf(window).TextAreaResult, QPalette::Text, QPalette::Base},
        };
        for (const auto& c : controls) {
            const QPalette p = c.control->palette();
            const QString where = c.control->objectName() + QLatin1Char(' ') + QLatin1String(when);
            QVERIFY2(lightness(p.color(QPalette::Active, c.text)) -
                             lightness(p.color(QPalette::Active, c.background)) >
                         150,
                     qPrintable(where));
            const QColor off = p.color(QPalette::Disabled, c.text);
            QVERIFY2(off != p.color(QPalette::Active, c.text) &&
                         off != p.color(QPalette::Disabled, c.background),
                     qPrintable(where));
        }
    };
    check("after the change");
    const auto later = openedWindow();
    QCOMPARE(controlsOf(later).LabelRech->palette().color(QPalette::WindowText), QColor(0xe0, 0xe0, 0xe0));
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    QCOMPARE(controlsOf(window).LabelRech->palette().color(QPalette::WindowText),
             light.color(QPalette::WindowText));
}

void TestWindow::textsFitAtDesktopFontSizes_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("9 points") << 9;
    QTest::newRow("10 points") << 10;
    QTest::newRow("11 points") << 11;
    QTest::newRow("12 points") << 12;
}

// Whatever the desktop's font size, no label or button cuts its text: the text's bounding
// rectangle lies within the room the control gives it.
void TestWindow::textsFitAtDesktopFontSizes()
{
    QFETCH(int, points);
    const QFont desktop = QApplication::font();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    QApplication::setFont(font);
    const auto window = openedWindow();
    window->show();

    for (QLabel* label : {controlsOf(window).LabelInfo, controlsOf(window).LabelTitre,
                          controlsOf(window).LabelRech, controlsOf(window).StaticTextVersion,
                          controlsOf(window).StaticTextBuild, controlsOf(window).StaticTextNomProg}) {
        const QRect room = label->contentsRect();
        const QFontMetrics metrics(label->font());
        const int flags =
            int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
        const QRect needed = metrics.boundingRect(room, flags, label->text());
        QVERIFY2(room.contains(needed), qPrintable(label->objectName()));
        QVERIFY2(label->font().pointSizeF() <= points, qPrintable(label->objectName()));
    }
    // The open button shows its stop caption during an import: both must fit.
    for (const auto& [button, captions] :
         {std::pair<QPushButton*, QStringList>{controlsOf(window).PushBtnOuvFich,
                                               {"&Ouvrir Fichier", "A&rrêter"}},
          {controlsOf(window).PushBtnSauv, {controlsOf(window).PushBtnSauv->text()}},
          {controlsOf(window).PushBtnPressPap, {controlsOf(window).PushBtnPressPap->text()}}}) {
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics metrics(button->font());
        for (const QString& caption : captions) {
            const QRect needed = metrics.boundingRect(room, Qt::AlignCenter | Qt::TextShowMnemonic, caption);
            QVERIFY2(room.contains(needed), qPrintable(button->objectName() + QLatin1Char(' ') + caption));
        }
    }
    // A font that fits is kept as the desktop gives it.
    if (points == 9)
        QCOMPARE(controlsOf(window).LabelTitre->font().pointSize(), 9);
    QApplication::setFont(desktop);
}

#include "test_window.moc"
