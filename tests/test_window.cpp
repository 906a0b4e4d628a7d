// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppTestMain.h"
#include "OpenedWindow.h"
#include "ScriptedDialogHost.h"
#include "core/pages/PageSettings.h"
#include "desktop/window/BuildDescription.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <memory>

// The main window as the user first sees it: its controls, their texts and settings, the Tab
// order, the colours, the build text and the logo. Their places are in test_window_layout.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest runs private slots in the order they are declared here, so this slot runs before any
    // other test opens a window and loads the logo.
    void missingLogoLeavesCanvasEmpty(); // first: the logo is kept once loaded
    void beforeOpen();
    void creationOrderAndInvisibleControls();
    void textsAndSettings();
    void focusOrder();
    void buildDescriptionNamesPlatformAndCompiler();
    void startsWithFocusInTitle();
    void coloursFollowDesktopPalette();
};

void TestWindow::initTestCase()
{
    // An existing preferences file, empty: the window opens as on any later start, without the
    // first-run notes.
    QVERIFY(createEmptyPreferencesFile());
}

// The window is opened once with the compiled-in images resource unregistered, and once again
// after registering it.
void TestWindow::missingLogoLeavesCanvasEmpty()
{
    // This removes the resource named images, so the logo lookup finds nothing and Cinetrove()
    // must return a null image.
    Q_CLEANUP_RESOURCE(images);
    QVERIFY(Cinetrove().isNull());
    {
        // The inner scope destroys this window before the resource comes back, so the second
        // window below is built fresh.
        const auto window = openedMainWindow();
        QVERIFY(window->isVisible());
        QVERIFY(controlsOf(window).CanCinetrove->backdrop().isNull());
    }
    // This re-registers the images so that the second window, and every later slot, gets the 32×32
    // logo.
    Q_INIT_RESOURCE(images);
    const auto window = openedMainWindow();
    QCOMPARE(controlsOf(window).CanCinetrove->backdrop().size(), QSize(32, 32));
}

// A window that is constructed but never opened shows placeholders: "v.0.0.0" for the version, "…"
// for the build, and only the heading of the search tooltip. textsAndSettings shows these replaced
// once the window is opened.
void TestWindow::beforeOpen()
{
    MainWindow window(testApp().programState());
    QCOMPARE(controlsOf(&window).StaticTextVersion->text(), QStringLiteral("v.0.0.0"));
    QCOMPARE(controlsOf(&window).StaticTextBuild->text(), QStringLiteral("…"));
    QCOMPARE(controlsOf(&window).TextFieldRech->toolTip(), QStringLiteral("Exemples :"));
    QVERIFY(!window.isVisible());
}

// findChildren with FindDirectChildrenOnly returns the central widget's children in the order of
// its child list, so the comparison checks the order in which the controls were created as well as
// their names.
void TestWindow::creationOrderAndInvisibleControls()
{
    MainWindow window(testApp().programState());
    QStringList names;
    for (const QWidget* widget : window.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        names << widget->objectName();
    const QStringList visible{"PushBtnOuvFich",    "TextFieldFich",   "TextAreaResult",    "LabelInfo",
                              "PushBtnPressPap",   "ProgWheelMoul",   "PushBtnSauv",       "TextFieldTitre",
                              "PopupMenuTextTL",   "PushBtnRafraich", "StaticTextVersion", "StaticTextBuild",
                              "StaticTextNomProg", "CanCinetrove",    "LabelTitre",        "TextFieldRech",
                              "LabelRech",         "TextFieldRempl",  "LabelPage"};
    QCOMPARE(names, visible);

    // The non-widget helpers are searched for on the whole window, because they are not QWidgets
    // and so are missing from the list above.
    QVERIFY(window.findChild<QThread*>("ThreadMouline"));
    // The worker thread exists from construction but must not be started before any work is asked
    // for.
    QVERIFY(!window.findChild<QThread*>("ThreadMouline")->isRunning());
    QVERIFY(window.findChild<QTimer*>("TimerFinProcess"));
    // This timer has a 100 ms interval and stays stopped until something starts it.
    QCOMPARE(window.findChild<QTimer*>("TimerFinProcess")->interval(), 100);
    QVERIFY(!window.findChild<QTimer*>("TimerFinProcess")->isActive());
    QVERIFY(window.findChild<QTimer*>("TimerVerMaJ"));
    // This timer has a 1 ms interval, so once started it fires on the next event-loop pass; it is
    // also stopped at construction.
    QCOMPARE(window.findChild<QTimer*>("TimerVerMaJ")->interval(), 1);
    QVERIFY(!window.findChild<QTimer*>("TimerVerMaJ")->isActive());
    QVERIFY(window.findChild<QNetworkAccessManager*>("SocketVerMaJ"));
    // The network manager is set to NoProxy, so its requests bypass any system proxy.
    QCOMPARE(window.findChild<QNetworkAccessManager*>("SocketVerMaJ")->proxy().type(),
             QNetworkProxy::NoProxy);
}

void TestWindow::textsAndSettings()
{
    const auto window = openedMainWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("FilmstashHTML"));
    QCOMPARE(controlsOf(window).PushBtnOuvFich->text(), QStringLiteral("&Ouvrir Fichier"));
    QCOMPARE(controlsOf(window).PushBtnSauv->text(), QStringLiteral("&Enregistrer sous…"));
    QCOMPARE(controlsOf(window).PushBtnPressPap->text(), QStringLiteral("&Copier le texte"));
    QCOMPARE(controlsOf(window).LabelTitre->text(), QStringLiteral("&Titre page :"));
    QCOMPARE(controlsOf(window).LabelRech->text(), QStringLiteral("&Lien de recherche :"));
    QVERIFY(controlsOf(window).LabelInfo->text().startsWith(
        QStringLiteral("Ce programme exporte la base de données de Cinetrove en HTML.")));
    // The refresh button shows only a pencil glyph, drawn with a fixed 16-pixel font, and names
    // its action in the tooltip.
    QCOMPARE(controlsOf(window).PushBtnRafraich->text(), QStringLiteral("✎"));
    QCOMPARE(controlsOf(window).PushBtnRafraich->font().pixelSize(), 16);
    QCOMPARE(controlsOf(window).PushBtnRafraich->toolTip(), QStringLiteral("Rafraîchir"));

    QCOMPARE(controlsOf(window).TextFieldFich->text(), QStringLiteral("…"));
    QVERIFY(controlsOf(window).TextFieldFich->isReadOnly());
    QCOMPARE(controlsOf(window).TextFieldTitre->text(), QStringLiteral("My Movies list"));
    // Only the start and end of the default search link are fixed, so the host between them may
    // change without breaking this test.
    QVERIFY(controlsOf(window).TextFieldRech->text().startsWith(QStringLiteral("http://")));
    QVERIFY(controlsOf(window).TextFieldRech->text().endsWith(QStringLiteral("/search?q=")));
    // The tooltip is built from "Exemples :", the field's current text and
    // FilmDatabaseSearchPrefix, each on its own line.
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
    // The order matters because currentIndex 0 selects "Tableau" as the default output.
    QCOMPARE(items, (QStringList{"Tableau", "Liste", "CSS"}));
    QCOMPARE(controlsOf(window).PopupMenuTextTL->currentIndex(), 0);

    // The busy wheel stays hidden until an import runs.
    QVERIFY(controlsOf(window).ProgWheelMoul->isHidden());
    QVERIFY(controlsOf(window).LabelInfo->wordWrap());
    QCOMPARE(controlsOf(window).TextAreaResult->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(controlsOf(window).TextAreaResult->toPlainText().isEmpty());

    QCOMPARE(controlsOf(window).StaticTextVersion->text(), QStringLiteral("v.1.0.0"));
    QCOMPARE(controlsOf(window).StaticTextBuild->text(), Desktop::buildDescription());
    QCOMPARE(controlsOf(window).StaticTextNomProg->text(), QStringLiteral("FilmstashHTML"));
    QCOMPARE(controlsOf(window).StaticTextNomProg->toolTip(),
             QStringLiteral("Cliquer pour aller sur le Site Web\nAlt - clic pour envoyer un email"));
    // Each footer label must be bold and 10 pixels high, with its own horizontal alignment.
    const QList<QPair<QLabel*, Qt::Alignment>> footer{
        {controlsOf(window).StaticTextVersion, Qt::AlignRight},
        {controlsOf(window).StaticTextBuild, Qt::AlignLeft},
        {controlsOf(window).StaticTextNomProg, Qt::AlignHCenter}};
    for (const auto& [label, alignment] : footer) {
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pixelSize(), 10);
        // The mask drops any vertical alignment flags, so only the horizontal part is compared.
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, alignment);
    }
}

// Starting from the title field, fourteen Tab presses must go round the whole focus chain and come
// back to the title. This leaves out LabelInfo, LabelTitre, LabelRech, LabelPage and
// ProgWheelMoul, which are 5 of the 19 visible controls.
void TestWindow::focusOrder()
{
    const auto window = openedMainWindow();
    // Key clicks only move the focus once the window is active, so the test waits for that before
    // pressing Tab.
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
    // After the fourteenth Tab the focus was back on TextFieldTitre, so this holds only if the
    // click did not move it.
    QCOMPARE(QApplication::focusWidget(), controlsOf(window).TextFieldTitre);
}

void TestWindow::buildDescriptionNamesPlatformAndCompiler()
{
    const QString text = Desktop::buildDescription();
    // The text must be two words with no spaces in them, then " - Qt (", then one of GCC, Clang or
    // MSVC and a version made of digits and dots, then a closing parenthesis, with nothing else
    // around it.
    static const QRegularExpression shape(QStringLiteral("^\\S+ \\S+ - Qt \\((GCC|Clang|MSVC) [0-9.]+\\)$"));
    // QVERIFY2 prints the actual text when it does not match.
    QVERIFY2(shape.match(text).hasMatch(), qPrintable(text));
#ifdef Q_OS_LINUX
    // On Linux the first word is "Linux" and the second is the CPU architecture that QSysInfo
    // reports.
    QVERIFY(text.startsWith(QStringLiteral("Linux ") + QSysInfo::currentCpuArchitecture() +
                            QStringLiteral(" - Qt (")));
#endif
}

FILMSTASH_APP_TEST_MAIN(TestWindow)
// Typing right after the start goes to the page title, not to the read-only catalogue field.
void TestWindow::startsWithFocusInTitle()
{
    const auto window = openedMainWindow();
    // The application only has a focus widget once the window is active, so the comparison waits
    // for that first.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QCOMPARE(QApplication::focusWidget(), controlsOf(window).TextFieldTitre);
}

namespace
{

// The same six colours are set for the Active, Inactive and Disabled groups, so the disabled text
// is the enabled text. The window must then make its own dimmed colour, which the colour test
// checks.
QPalette darkPalette()
{
    QPalette dark;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // In HSL these greys have a lightness equal to each channel: 32 for the window against 224
        // for its text, a gap of 192. The base is 16 against 240 for its text, a gap of 224.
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
    // The result is HSL lightness on a scale from 0 to 255; grey colours keep their channel value.
    return colour.toHsl().lightness();
}

} // namespace

// On a dark scheme the labels and fields draw the scheme's light text, and turned-off ones
// still look turned off; a window open when the scheme changes follows it.
void TestWindow::coloursFollowDesktopPalette()
{
    // The light palette is saved before switching, so the end of the test can restore it and check
    // that the open window follows back.
    const QPalette light = QApplication::palette();
    const auto window = openedMainWindow();
    QApplication::setPalette(darkPalette());
    // This delivers the palette change events to the already open window before it is checked.
    QCoreApplication::processEvents();
    // For each control, the text must be more than 150 lighter than its background in the Active
    // group, for example 224 − 32 = 192 for the labels. Its disabled text must differ from both
    // the active text and the disabled background.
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
            // The failure message names the control and the phase, such as "LabelRech after the
            // change".
            const QString where = c.control->objectName() + QLatin1Char(' ') + QLatin1String(when);
            QVERIFY2(lightness(p.color(QPalette::Active, c.text)) -
                             lightness(p.color(QPalette::Active, c.background)) >
                         150,
                     qPrintable(where));
            const QColor off = p.color(QPalette::Disabled, c.text);
            // Because darkPalette makes the disabled text equal to the active text, this passes
            // only if the window works out a distinct disabled colour itself.
            QVERIFY2(off != p.color(QPalette::Active, c.text) &&
                         off != p.color(QPalette::Disabled, c.background),
                     qPrintable(where));
        }
    };
    check("after the change");
    // A window opened after the change must take the dark text colour 0xe0 straight away, not only
    // through a change event.
    const auto later = openedMainWindow();
    QCOMPARE(controlsOf(later).LabelRech->palette().color(QPalette::WindowText), QColor(0xe0, 0xe0, 0xe0));
    // Putting back the saved palette must bring the first window's label text back to the light
    // palette's colour.
    QApplication::setPalette(light);
    QCoreApplication::processEvents();
    QCOMPARE(controlsOf(window).LabelRech->palette().color(QPalette::WindowText),
             light.color(QPalette::WindowText));
}

#include "test_window.moc"
