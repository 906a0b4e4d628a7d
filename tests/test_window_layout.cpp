// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppTestMain.h"
#include "OpenedWindow.h"
#include "ScriptedDialogHost.h"
#include "desktop/window/FieldAlignment.h"
#include "desktop/window/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <cstdlib>
#include <memory>

// Where the window's controls sit: at the design's places at the default font, following the
// window's size, one point higher for the text fields after the start, and grown to show their
// texts whole with a larger font or another style.
class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldsBeforeOpen();
    void controls_data();
    void controls();
    void sizeLimits();
    void alignmentShiftsControlsByKind();
    void textsFitAtDesktopFontSizes_data();
    void textsFitAtDesktopFontSizes();
    void controlsGrowWithFontAndStyle_data();
    void controlsGrowWithFontAndStyle();
};

namespace
{

// Within a few pixels: the layout places the controls from the fonts' measures, which a
// platform may round its own way.
bool near(const QRect& actual, const QRect& expected)
{
    // With a tolerance of 2, an expected left edge of 143 accepts 141 to 145 and rejects 146; each
    // of the four edges is checked on its own.
    constexpr int Tolerance = 2;
    return std::abs(actual.left() - expected.left()) <= Tolerance &&
           std::abs(actual.top() - expected.top()) <= Tolerance &&
           std::abs(actual.right() - expected.right()) <= Tolerance &&
           std::abs(actual.bottom() - expected.bottom()) <= Tolerance;
}

// The result is empty when the control is near its expected place, and otherwise a message with
// its name and both rectangles. Comparing the result with QString() therefore puts that message in
// the test failure.
QString placeFault(const QWidget* control, const QRect& expected)
{
    if (near(control->geometry(), expected))
        return QString();
    QString text;
    // QDebug writes into the string, which gives Qt's usual printed form of the name and the
    // rectangles.
    QDebug(&text) << control->objectName() << control->geometry() << "instead of" << expected;
    return text;
}

} // namespace

void TestWindowLayout::initTestCase()
{
    // An existing preferences file, empty: the window opens without the first-run notes.
    QVERIFY(createEmptyPreferencesFile());
}

// Until the start touches the layout up, the text fields sit at their design tops.
void TestWindowLayout::fieldsBeforeOpen()
{
    MainWindow window(testApp().programState());
    // Before the window is opened TextFieldFich has top 84; row "2" of controls expects 83 after
    // opening, one point higher.
    QCOMPARE(placeFault(controlsOf(&window).TextFieldFich, QRect(143, 84, 234, 22)), QString());
}

// In the "resized" column, controls anchored on the right move 200 to the right, for example
// PushBtnPressPap from 460 to 660. Stretching fields grow 200 wider, as TextFieldFich does from
// 234 to 434. The footer moves 100 down, from 682 to 782. Controls fixed at the top left stay
// where they are.
void TestWindowLayout::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("opened");  // after Open, text fields one point higher
    QTest::addColumn<QRect>("resized"); // with the content 200 wider and 100 higher

    // clang-format off
    QTest::newRow("1")  << "PushBtnOuvFich"    << "QPushButton"    << QRect(20, 85, 111, 20)   << QRect(20, 85, 111, 20);
    QTest::newRow("2")  << "TextFieldFich"     << "QLineEdit"      << QRect(143, 83, 234, 22)  << QRect(143, 83, 434, 22);
    // The result area is the only control that takes both extra sizes: it goes from 560×468 to
    // 760×568.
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
    // The program name keeps its left edge at 250 and widens from 100 to 300, taking the whole
    // extra width between the other two footer labels.
    QTest::newRow("16") << "StaticTextNomProg" << "QLabel"         << QRect(250, 682, 100, 16) << QRect(250, 782, 300, 16);
    QTest::newRow("17") << "CanCinetrove"      << "LogoCanvas"     << QRect(548, 12, 32, 32)   << QRect(748, 12, 32, 32);
    QTest::newRow("18") << "LabelTitre"        << "QLabel"         << QRect(20, 119, 80, 20)   << QRect(20, 119, 80, 20);
    QTest::newRow("19") << "TextFieldRech"     << "QLineEdit"      << QRect(169, 147, 379, 22) << QRect(169, 147, 579, 22);
    QTest::newRow("20") << "LabelRech"         << "QLabel"         << QRect(20, 149, 140, 20)  << QRect(20, 149, 140, 20);
    QTest::newRow("21") << "TextFieldRempl"    << "QLineEdit"      << QRect(560, 147, 20, 22)  << QRect(760, 147, 20, 22);
    QTest::newRow("22") << "LabelPage"         << "QLabel"         << QRect(64, 182, 44, 20)   << QRect(64, 182, 44, 20);
    // clang-format on
}

void TestWindowLayout::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, opened);
    QFETCH(QRect, resized);

    const auto window = openedMainWindow();
    // The control is looked up by its object name, and the failure message is that name if none is
    // found.
    QWidget* widget = windowControl(*window, name);
    QVERIFY2(widget, qPrintable(name));
    // className gives the exact class, so a subclass of the expected kind would not match.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    // Every row starts from a window whose content has exactly the design size, so the "opened"
    // rectangles are measured against it.
    QCOMPARE(window->centralWidget()->size(), MainWindow::DesignSize);
    QCOMPARE(placeFault(widget, opened), QString());

    // The whole window is resized, and the check is on the central widget. QTRY waits for the
    // resize and the relayout to arrive through the event loop.
    window->resize(window->size() + QSize(200, 100));
    QTRY_COMPARE(window->centralWidget()->size(), MainWindow::DesignSize + QSize(200, 100));
    QTRY_COMPARE(placeFault(widget, resized), QString());
}

void TestWindowLayout::sizeLimits()
{
    const auto window = openedMainWindow();
    window->resize(100, 100);
    // A request for 100×100 is limited to a content size of 600×300 by the window's minimum size.
    QTRY_COMPARE(window->centralWidget()->size(), QSize(600, 300));
    // The design content is 700 high, the footer top at 682 plus 18, so shrinking to 300 takes 400
    // off. The result area goes from 468 to 68 high, and the footer top from 682 to 282.
    QTRY_COMPARE(placeFault(controlsOf(window).TextAreaResult, QRect(20, 212, 560, 68)), QString());
    QCOMPARE(placeFault(controlsOf(window).StaticTextBuild, QRect(20, 282, 222, 16)), QString());
    // The window's maximum size is 32000×32000.
    QCOMPARE(window->maximumSize(), QSize(32000, 32000));
}

// A bare QMainWindow holds five control kinds, placed 40 apart at tops 10, 50, 90, 130 and 170.
// After alignment the line edit moves up 1 to 9 and the slider down 2 to 52, while the progress
// bar, button and text area keep their tops.
void TestWindowLayout::alignmentShiftsControlsByKind()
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

void TestWindowLayout::textsFitAtDesktopFontSizes_data()
{
    QTest::addColumn<int>("points");
    QTest::newRow("9 points") << 9;
    QTest::newRow("10 points") << 10;
    QTest::newRow("11 points") << 11;
    QTest::newRow("12 points") << 12;
}

// Whatever the desktop's font size, no label or button cuts its text: the text's bounding
// rectangle lies within the room the control gives it.
void TestWindowLayout::textsFitAtDesktopFontSizes()
{
    // The desktop font is saved first, so the application font can be put back after it is
    // replaced with DejaVu Sans at each row's point size.
    QFETCH(int, points);
    const QFont desktop = QApplication::font();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    // The font is set before the window is opened, so the window is built with it from the start.
    QApplication::setFont(font);
    const auto window = openedMainWindow();
    window->show();

    for (QLabel* label : {controlsOf(window).LabelInfo, controlsOf(window).LabelTitre,
                          controlsOf(window).LabelRech, controlsOf(window).StaticTextVersion,
                          controlsOf(window).StaticTextBuild, controlsOf(window).StaticTextNomProg}) {
        // The room is the label's contents rectangle, and the needed rectangle is laid out inside
        // it with the label's own alignment and word wrap. TextShowMnemonic keeps the '&' out of
        // the measured text.
        const QRect room = label->contentsRect();
        const QFontMetrics metrics(label->font());
        const int flags =
            int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
        const QRect needed = metrics.boundingRect(room, flags, label->text());
        QVERIFY2(room.contains(needed), qPrintable(label->objectName()));
        // A label may end up with a smaller font than the desktop's, but never a larger one.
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
        // The room for a caption is the contents rectangle that the button's style reports, which
        // excludes the frame and margins.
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
    // The saved desktop font is put back so the following rows and slots start from it.
    QApplication::setFont(desktop);
}

void TestWindowLayout::controlsGrowWithFontAndStyle_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("style");
    QTest::newRow("12 points, Fusion") << 12 << "Fusion";
    QTest::newRow("12 points, Windows") << 12 << "Windows";
    // A row with 0 points keeps the desktop's font size and changes only the style.
    QTest::newRow("default font, Windows") << 0 << "Windows";
}

namespace
{

QString plainCaption(const QString& caption)
{
    // Every '&' is removed, so "&Ouvrir Fichier" is measured as "Ouvrir Fichier".
    QString plain = caption;
    return plain.remove(QLatin1Char('&'));
}

// The first control whose text does not show whole, whose font was made smaller, or that
// overlaps another; an empty text when there is none.
QString growthFault(const QWidget* content)
{
    // The desktop's font size is taken in pixels, so that point sizes and screen resolution do not
    // enter the comparisons.
    const int desktopPixels = QFontInfo(QApplication::font()).pixelSize();
    const QList<QWidget*> controls = content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* control : controls) {
        const QString name = control->objectName();
        const QFontMetrics metrics(control->font());
        const int pixels = QFontInfo(control->font()).pixelSize();
        const bool footer = name.startsWith(QLatin1String("StaticText"));
        // The footer is of the design's smaller size, in proportion to the desktop's font.
        if (footer ? pixels * 12 < 10 * desktopPixels - 6 : pixels < desktopPixels)
            return name + QStringLiteral(": font of %1 px").arg(pixels);
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            const QRect room = label->contentsRect();
            // A wrapping label needs the height it asks for at its content width. Any other label
            // needs its whole caption on one line, both in width and in line height.
            if (label->wordWrap() ? label->heightForWidth(room.width()) > room.height()
                                  : metrics.horizontalAdvance(plainCaption(label->text())) > room.width() ||
                                        metrics.height() > room.height())
                return name + QStringLiteral(": text cut");
        }
        if (const auto* button = qobject_cast<const QPushButton*>(control)) {
            QStyleOptionButton option;
            option.initFrom(button);
            const QRect room =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QString caption = plainCaption(button->text());
            // For the pencil caption alone, the glyph's tight ink height is used; every other
            // caption uses the font's full line height.
            const int height = caption == QStringLiteral("✎") ? metrics.tightBoundingRect(caption).height()
                                                              : metrics.height();
            if (metrics.horizontalAdvance(caption) > room.width() || height > room.height())
                return name + QStringLiteral(": caption cut");
        }
        if (const auto* popup = qobject_cast<const QComboBox*>(control)) {
            QStyleOptionComboBox option;
            option.initFrom(popup);
            // Each item of the popup must fit the style's edit field rectangle, which is where the
            // current item is drawn.
            const QRect room = popup->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, popup);
            for (int i = 0; i < popup->count(); ++i) {
                if (metrics.horizontalAdvance(popup->itemText(i)) > room.width() ||
                    metrics.height() > room.height())
                    return name + QStringLiteral(": item cut");
            }
        }
        if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
            // A line edit must be at least as high as its size hint, which grows with the font and
            // the style.
            if (field->height() < field->sizeHint().height())
                return name + QStringLiteral(": %1 high for %2")
                                  .arg(field->height())
                                  .arg(field->sizeHint().height());
        }
        // A control partly outside the content rectangle also counts as a fault.
        if (!content->rect().contains(control->geometry()))
            return name + QStringLiteral(": outside the window");
        // Every pair of controls is checked, and the first overlap found is reported with both
        // names.
        for (const QWidget* other : controls) {
            if (other != control && other->geometry().intersects(control->geometry()))
                return name + QStringLiteral(" overlaps ") + other->objectName();
        }
    }
    return QString();
}

} // namespace

// With a larger desktop font or another style, the controls grow to show their texts whole,
// keep the desktop's font and make room for each other; a window already open follows.
void TestWindowLayout::controlsGrowWithFontAndStyle()
{
    QFETCH(int, points);
    QFETCH(QString, style);
    const QFont desktopFont = QApplication::font();
    const QString desktopStyle = QApplication::style()->name();
    // A failed row leaves the next ones the desktop's font and style.
    const auto restore = qScopeGuard([&] {
        QApplication::setStyle(QStyleFactory::create(desktopStyle));
        QApplication::setFont(desktopFont);
    });
    const auto window = openedMainWindow();
    // The open window must already pass the checks with the desktop font and style, before
    // anything changes.
    QCOMPARE(growthFault(window->centralWidget()), QString());

    if (points > 0) {
        QFont font = desktopFont;
        font.setPointSize(points);
        QApplication::setFont(font);
    }
    QApplication::setStyle(QStyleFactory::create(style));
    // The font and style changes reach the already open window through events, so QTRY retries
    // until the layout has caught up or the time limit ends.
    QTRY_COMPARE(growthFault(window->centralWidget()), QString());
    // The stop caption, which the open button shows during a read, fits too.
    controlsOf(window).PushBtnOuvFich->setText(QStringLiteral("A&rrêter"));
    QCOMPARE(growthFault(window->centralWidget()), QString());
    // With a 12-point font, the title field must have grown beyond its design height of 22.
    if (points > 0)
        QVERIFY(controlsOf(window).TextFieldTitre->height() > 22);

    // A window opened after the change must pass as well, built from the start with the new font
    // and style.
    const auto later = openedMainWindow();
    QCOMPARE(growthFault(later->centralWidget()), QString());
}

FILMSTASH_APP_TEST_MAIN(TestWindowLayout)
#include "test_window_layout.moc"
