// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/WinMain.h"

#include "core/common/Localisation.h"
#include "core/pages/PageSettings.h"
#include "desktop/window/AccessibleNames.h"
#include "desktop/window/AnchorPane.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/CatalogueDrop.h"
#include "desktop/window/KeyboardAccess.h"
#include "desktop/window/LogoCanvas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace
{

WinMain* theWindow = nullptr;

constexpr Qt::Edges L = Qt::LeftEdge;
constexpr Qt::Edges T = Qt::TopEdge;
constexpr Qt::Edges R = Qt::RightEdge;
constexpr Qt::Edges B = Qt::BottomEdge;

// A visible control: named, put on the pane at its design place with its anchors.
template <class Control>
Control* put(AnchorPane* pane, Control* control, const char* name, const QRect& design, Qt::Edges anchors)
{
    control->setObjectName(QLatin1String(name));
    pane->addControl(control, design, anchors);
    return control;
}

// An invisible control: owned by the window, found by its name.
template <class Object> Object* own(QObject* window, Object* object, const char* name)
{
    object->setParent(window);
    object->setObjectName(QLatin1String(name));
    return object;
}

} // namespace

// The controls are created in the order of their declaration; the compiler checks the order.
WinMain::WinMain(QMenuBar* menuBar, QWidget* parent)
    : QMainWindow(parent), Pane(new AnchorPane(DesignSize, this)),
      PushBtnOuvFich(put(Pane, new QPushButton(Localisation::Btn_OuvFich()), "PushBtnOuvFich",
                         {20, 85, 111, 20}, L | T)),
      TextFieldFich(put(Pane, new QLineEdit(Localisation::Txt_Attente()), "TextFieldFich", {143, 84, 234, 22},
                        L | T | R)),
      TextAreaResult(put(Pane, new QPlainTextEdit, "TextAreaResult", {20, 212, 560, 468}, L | T | R | B)),
      LabelInfo(put(Pane, new QLabel(Localisation::StTxtInfos()), "LabelInfo", {20, 14, 516, 60}, L | T | R)),
      PushBtnPressPap(put(Pane, new QPushButton(Localisation::Btn_PressPap()), "PushBtnPressPap",
                          {460, 182, 120, 20}, T | R)),
      ThreadMouline(own(this, new QThread, "ThreadMouline")),
      ProgWheelMoul(put(Pane, new BusyWheel, "ProgWheelMoul", {389, 87, 16, 16}, T | R)),
      TimerFinProcess(own(this, new QTimer, "TimerFinProcess")),
      PushBtnSauv(
          put(Pane, new QPushButton(Localisation::Btn_EnregSs()), "PushBtnSauv", {417, 85, 163, 20}, T | R)),
      TextFieldTitre(
          put(Pane, new QLineEdit(DefaultPageTitle), "TextFieldTitre", {109, 118, 471, 22}, L | T | R)),
      PopupMenuTextTL(put(Pane, new QComboBox, "PopupMenuTextTL", {64, 182, 139, 20}, L | T)),
      PushBtnRafraich(
          put(Pane, new QPushButton(QStringLiteral("✎")), "PushBtnRafraich", {20, 182, 32, 20}, L | T)),
      StaticTextVersion(
          put(Pane, new QLabel(QStringLiteral("v.0.0.0")), "StaticTextVersion", {523, 682, 57, 16}, R | B)),
      SocketVerMaJ(own(this, new QNetworkAccessManager, "SocketVerMaJ")),
      StaticTextBuild(
          put(Pane, new QLabel(Localisation::Txt_Attente()), "StaticTextBuild", {20, 682, 222, 16}, L | B)),
      StaticTextNomProg(put(Pane, new QLabel(QStringLiteral("FilmstashHTML")), "StaticTextNomProg",
                            {250, 682, 100, 16}, L | R | B)),
      CanCinetrove(put(Pane, new LogoCanvas, "CanCinetrove", {548, 12, 32, 32}, T | R)),
      LabelTitre(
          put(Pane, new QLabel(Localisation::StTextTitrePg()), "LabelTitre", {20, 119, 80, 20}, L | T)),
      TextFieldRech(
          put(Pane, new QLineEdit(DefaultSearchPrefix), "TextFieldRech", {169, 148, 379, 22}, L | T | R)),
      LabelRech(
          put(Pane, new QLabel(Localisation::StTextLienRech()), "LabelRech", {20, 149, 140, 20}, L | T)),
      TextFieldRempl(
          put(Pane, new QLineEdit(DefaultReplacement), "TextFieldRempl", {560, 148, 20, 22}, T | R)),
      TimerVerMaJ(own(this, new QTimer, "TimerVerMaJ"))
{
    setObjectName(QStringLiteral("WinMain"));
    setWindowTitle(QStringLiteral("FilmstashHTML"));
    setCentralWidget(Pane);
    if (menuBar)
        setMenuBar(menuBar);
    configureControls();
    configureFooterLabels();
    KeyboardAccess::apply(*this);
    describeForScreenReaders(*this);
    new CatalogueDrop(*this);
    applyTextColours();
    fitFonts();
    attachInfoLabels();
    setFocusOrder();
    fitToDesignSize();
    connectHandlers();
    if (!theWindow)
        theWindow = this;
}

WinMain::~WinMain()
{
    if (theWindow == this)
        theWindow = nullptr;
    // After "stop and quit" the import's worker may still be running: it is asked to stop and
    // awaited, since a thread object must not go away under its running thread.
    StopMouline = true;
    ThreadMouline->requestInterruption();
    ThreadMouline->quit();
    ThreadMouline->wait();
}

WinMain* WinMain::existing()
{
    return theWindow;
}

void WinMain::connectHandlers()
{
    connectImportRun();
    connectResultView();
    connectExport();
}

QAction* WinMain::MenuItem(const QString& name) const
{
    return menuBar()->findChild<QAction*>(name);
}

// The design sizes are those of the content; the menu bar sits above it, inside the window.
void WinMain::fitToDesignSize()
{
    const QSize bar(0, menuBar()->sizeHint().height());
    setMinimumSize(MinimumContentSize + bar);
    setMaximumSize(MaximumSize);
    resize(DesignSize + bar);
}
