// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/WinMain.h"

#include "core/common/Localisation.h"
#include "core/pages/PageSettings.h"
#include "desktop/dialogs/ProgramState.h"
#include "desktop/export/ExportFlow.h"

#include "desktop/gallery/GalleryFlow.h"
#include "desktop/import/ImportRun.h"
#include "desktop/prefs/PreferencesStore.h"
#include "desktop/preview/PreviewInBrowser.h"
#include "desktop/result/ClipboardCopy.h"
#include "desktop/result/ResultView.h"
#include "desktop/update/FooterLinks.h"
#include "desktop/update/UpdateCheck.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <utility>

namespace
{

// Short names for the edges keep the constructor's anchor sets readable: L | T pins a control to
// the left and top.
constexpr Qt::Edges L = Qt::LeftEdge;
constexpr Qt::Edges T = Qt::TopEdge;
constexpr Qt::Edges R = Qt::RightEdge;
constexpr Qt::Edges B = Qt::BottomEdge;

// A visible control: named, put on the pane at its design place with its anchors.
template <class Control>
Control* put(AnchorPane* pane, Control* control, const char* name, const QRect& design, Qt::Edges anchors)
{
    // The control is returned so each member initialiser can create, name, place and store it in
    // one expression.
    control->setObjectName(QLatin1String(name));
    pane->addControl(control, design, anchors);
    return control;
}

} // namespace

// The controls are created in the order of their declaration; the compiler checks the order.
WinMain::WinMain(ProgramState& state, QMenuBar* menuBar, QWidget* parent)
    : QMainWindow(parent), m_dialogs(state), Pane(new AnchorPane(DesignSize, this)),
      PushBtnOuvFich(put(Pane, new QPushButton(Localisation::Btn_OuvFich()), "PushBtnOuvFich",
                         {20, 85, 111, 20}, L | T)),
      TextFieldFich(put(Pane, new QLineEdit(Localisation::Txt_Attente()), "TextFieldFich", {143, 84, 234, 22},
                        L | T | R)),
      TextAreaResult(put(Pane, new QPlainTextEdit, "TextAreaResult", {20, 212, 560, 468}, L | T | R | B)),
      LabelInfo(put(Pane, new QLabel(Localisation::StTxtInfos()), "LabelInfo", {20, 14, 516, 60}, L | T | R)),
      PushBtnPressPap(put(Pane, new QPushButton(Localisation::Btn_PressPap()), "PushBtnPressPap",
                          {460, 182, 120, 20}, T | R)),
      ProgWheelMoul(put(Pane, new BusyWheel, "ProgWheelMoul", {389, 87, 16, 16}, T | R)),
      PushBtnSauv(
          put(Pane, new QPushButton(Localisation::Btn_EnregSs()), "PushBtnSauv", {417, 85, 163, 20}, T | R)),
      TextFieldTitre(
          put(Pane, new QLineEdit(DefaultPageTitle), "TextFieldTitre", {109, 118, 471, 22}, L | T | R)),
      PopupMenuTextTL(put(Pane, new QComboBox, "PopupMenuTextTL", {64, 182, 139, 20}, L | T)),
      PushBtnRafraich(
          put(Pane, new QPushButton(QStringLiteral("✎")), "PushBtnRafraich", {20, 182, 32, 20}, L | T)),
      StaticTextVersion(
          put(Pane, new QLabel(QStringLiteral("v.0.0.0")), "StaticTextVersion", {523, 682, 57, 16}, R | B)),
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
          put(Pane, new QLineEdit(DefaultReplacement), "TextFieldRempl", {560, 148, 20, 22}, T | R))
{
    setObjectName(QStringLiteral("WinMain"));
    setWindowTitle(QStringLiteral("FilmstashHTML"));
    setCentralWidget(Pane);
    // Without a bar, QMainWindow::menuBar() makes an empty one when first asked, so MenuItem and
    // the sizing below still have a bar.
    if (menuBar)
        setMenuBar(menuBar);
    configureControls();
    configureFooterLabels();
    KeyboardAccess::apply(*this);
    describeForScreenReaders(*this);
    new CatalogueDrop(*this, state);
    applyTextColours();
    fitFonts();
    // The parts are created after the controls are configured, named and coloured; the focus order
    // and the window's size are set after the parts exist.
    createParts();
    setFocusOrder();
    fitToDesignSize();
    connectMenuCommands();
    // Each change between busy and idle turns the controls on or off and switches the open
    // button's caption.
    connect(&state, &ProgramState::busyChanged, this, &WinMain::followBusyState);
}

// The parts are children of the window, which QObject deletes only after WinMain's members,
// m_session among them, are gone. Deleting the import here stops it while the film list still
// exists; a deleted child leaves its parent's list, so it is not deleted twice.
WinMain::~WinMain()
{

    // After "stop and quit" the import's worker may still be running on the film list: it is
    // stopped and awaited before the list goes.
    delete m_import;
}

// The parts, each owning its concern; what they share is the catalogue session.
void WinMain::createParts()
{
    // The page's fields are shared by the result view, the gallery and the preferences.
    const PageFields fields{TextFieldTitre, TextFieldRech, TextFieldRempl, PopupMenuTextTL};
    m_import = new ImportRun({PushBtnOuvFich, TextFieldFich, ProgWheelMoul}, m_session, m_dialogs, this);
    m_result = new ResultView(TextAreaResult, PushBtnRafraich, fields, m_session, m_dialogs, this);
    // The end of a run shows the chosen page before its message.
    connect(m_import, &ImportRun::ended, m_result, &ResultView::showChosenPage);
    // Every part is given the window as parent, so the window frees it.
    m_copy = new ClipboardCopy(PushBtnPressPap, *m_result, *m_import, m_session, m_dialogs, this);
    m_export = new ExportFlow(PushBtnSauv, *m_result, *m_import, m_session, m_dialogs, this);
    m_gallery = new GalleryFlow(fields, m_session, m_dialogs, this);
    m_preview = new PreviewInBrowser(*m_result, m_session, m_dialogs, this);
    m_prefs = new PreferencesStore(this, fields, m_session, m_dialogs);
    m_updateCheck = new UpdateCheck(StaticTextVersion, m_dialogs, this);
    m_footer = new FooterLinks(StaticTextVersion, StaticTextBuild, StaticTextNomProg, CanCinetrove, this);
    // Clicking the version label asks the update check for the version file.
    connect(m_footer, &FooterLinks::versionClicked, m_updateCheck, &UpdateCheck::requestVersionFile);
}

// The File menu's window commands; a shortcut may come while a dialog of the window is up, and
// the command then waits for idle.
void WinMain::connectMenuCommands()
{
    // Each entry pairs a menu item's object name with what it does.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"FichierOuvrir", [this] { PushBtnOuvFich->click(); }},
        {"FichierEnregSs", [this] { PushBtnSauv->click(); }},
        {"FichierCopier", [this] { PushBtnPressPap->click(); }},
        {"FichierApercu", [this] { showPreview(); }},
        {"FichierRafraich", [this] { PushBtnRafraich->click(); }},
        {"FichierGalerie", [this] { publishGallery(); }},
    };
    for (const auto& [name, run] : commands) {
        // A name the menu bar does not have is skipped, and that command is simply not connected.
        if (QAction* item = MenuItem(QLatin1String(name)))
            connect(item, &QAction::triggered, this, [this, run = run] {
                // A command that comes while the program is busy is dropped.
                if (m_dialogs.state().idle())
                    run();
            });
    }
}

bool WinMain::openCatalogue(const FileItem& package)
{
    return m_import->openCatalogue(package);
}

void WinMain::showPreview()
{
    m_preview->show();
}

void WinMain::publishGallery()
{
    m_gallery->publish();
}

bool WinMain::galleryAvailable() const
{
    return m_gallery->available();
}

void WinMain::followBusyState(bool idle)
{
    // While an import runs the open button stays enabled: it is the stop button then.
    PushBtnOuvFich->setText(KeyboardAccess::openButtonCaption(idle));
    // The footer labels are turned off with the fields and buttons while an import runs.
    QWidget* const followers[] = {
        PushBtnSauv,    PushBtnPressPap, PushBtnRafraich, TextFieldTitre,    TextFieldRech,
        TextFieldRempl, PopupMenuTextTL, StaticTextBuild, StaticTextNomProg, StaticTextVersion,
    };
    for (QWidget* control : followers)
        control->setEnabled(idle);
}

QAction* WinMain::MenuItem(const QString& name) const
{
    // findChild searches the bar's whole object tree and gives null when no item has that name.
    return menuBar()->findChild<QAction*>(name);
}

// The design sizes are those of the content; the menu bar sits above it, inside the window.
void WinMain::fitToDesignSize()
{
    // The menu bar's height is added to both sizes, so the content area keeps its design size; a
    // bar 24 pixels high makes the window 24 pixels taller than the content.
    const QSize bar(0, menuBar()->sizeHint().height());
    setMinimumSize(MinimumContentSize + bar);
    setMaximumSize(MaximumSize);
    resize(DesignSize + bar);
}
