// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/MainWindow.h"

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
#include "desktop/update/HelpPage.h"
#include "desktop/update/UpdateCheck.h"
#include "desktop/window/AccessibleNames.h"
#include "desktop/window/AnchorPane.h"
#include "desktop/window/BusyWheel.h"
#include "desktop/window/CatalogueDrop.h"
#include "desktop/window/ControlSetup.h"
#include "desktop/window/KeyboardAccess.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/PageChoiceLabel.h"
#include "desktop/window/ReadEndFollowUp.h"
#include "desktop/window/WindowControls.h"
#include "desktop/window/WindowLook.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <functional>
#include <utility>

namespace
{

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

} // namespace

// The controls are created in the order of their declaration; the compiler checks the order.
MainWindow::MainWindow(ProgramState& state, QMenuBar* menuBar, QWidget* parent)
    : QMainWindow(parent), m_dialogs(state), m_pane(new AnchorPane(DesignSize, this)),
      m_openButton(put(m_pane, new QPushButton(Localisation::Btn_OuvFich()), "PushBtnOuvFich",
                       {20, 85, 111, 20}, L | T)),
      m_catalogueField(put(m_pane, new QLineEdit(Localisation::Txt_Attente()), "TextFieldFich",
                           {143, 84, 234, 22}, L | T | R)),
      m_resultArea(put(m_pane, new QPlainTextEdit, "TextAreaResult", {20, 212, 560, 468}, L | T | R | B)),
      m_infoLabel(
          put(m_pane, new QLabel(Localisation::StTxtInfos()), "LabelInfo", {20, 14, 516, 60}, L | T | R)),
      m_copyButton(put(m_pane, new QPushButton(Localisation::Btn_PressPap()), "PushBtnPressPap",
                       {460, 182, 120, 20}, T | R)),
      m_busyWheel(put(m_pane, new BusyWheel, "ProgWheelMoul", {389, 87, 16, 16}, T | R)),
      m_saveButton(put(m_pane, new QPushButton(Localisation::Btn_EnregSs()), "PushBtnSauv",
                       {417, 85, 163, 20}, T | R)),
      m_titleField(
          put(m_pane, new QLineEdit(DefaultPageTitle), "TextFieldTitre", {109, 118, 471, 22}, L | T | R)),
      m_pagePopup(put(m_pane, new QComboBox, "PopupMenuTextTL", {64, 182, 139, 20}, L | T)),
      m_refreshButton(
          put(m_pane, new QPushButton(QStringLiteral("✎")), "PushBtnRafraich", {20, 182, 32, 20}, L | T)),
      m_versionLabel(
          put(m_pane, new QLabel(QStringLiteral("v.0.0.0")), "StaticTextVersion", {523, 682, 57, 16}, R | B)),
      m_buildLabel(
          put(m_pane, new QLabel(Localisation::Txt_Attente()), "StaticTextBuild", {20, 682, 222, 16}, L | B)),
      m_programNameLabel(put(m_pane, new QLabel(QStringLiteral("FilmstashHTML")), "StaticTextNomProg",
                             {250, 682, 100, 16}, L | R | B)),
      m_logo(put(m_pane, new LogoCanvas, "CanCinetrove", {548, 12, 32, 32}, T | R)),
      m_titleLabel(
          put(m_pane, new QLabel(Localisation::StTextTitrePg()), "LabelTitre", {20, 119, 80, 20}, L | T)),
      m_searchField(
          put(m_pane, new QLineEdit(DefaultSearchPrefix), "TextFieldRech", {169, 148, 379, 22}, L | T | R)),
      m_searchLabel(
          put(m_pane, new QLabel(Localisation::StTextLienRech()), "LabelRech", {20, 149, 140, 20}, L | T)),
      m_replacementField(
          put(m_pane, new QLineEdit(DefaultReplacement), "TextFieldRempl", {560, 148, 20, 22}, T | R))
{
    setObjectName(QStringLiteral("WinMain"));
    setWindowTitle(QStringLiteral("FilmstashHTML"));
    setCentralWidget(m_pane);
    if (menuBar)
        setMenuBar(menuBar);
    ControlSetup::configure(controls());
    ControlSetup::configureFooterLabels(controls());
    KeyboardAccess::apply(controls());
    describeForScreenReaders(controls());
    placePageChoiceLabel();
    new CatalogueDrop(*this, m_dialogs);
    WindowLook::applyTextColours(controls());
    WindowLook::fitFonts(controls(), *m_pane);
    createParts();
    ControlSetup::setFocusOrder(controls());
    fitToDesignSize();
    connectMenuCommands();
    connect(&state, &ProgramState::busyChanged, this, &MainWindow::followBusyState);
}

MainWindow::~MainWindow()
{

    // After "stop and quit" the import's worker may still be running on the film list: it is
    // stopped and awaited before the list goes.
    delete m_import;
}

WindowControls MainWindow::controls() const
{
    return {m_openButton,   m_catalogueField, m_resultArea,       m_infoLabel, m_copyButton,
            m_busyWheel,    m_saveButton,     m_titleField,       m_pagePopup, m_refreshButton,
            m_versionLabel, m_buildLabel,     m_programNameLabel, m_logo,      m_titleLabel,
            m_searchField,  m_searchLabel,    m_replacementField};
}

// The parts, each owning its concern; what they share is the catalogue session.
void MainWindow::createParts()
{
    const PageFields fields{m_titleField, m_searchField, m_replacementField, m_pagePopup};
    m_import = new ImportRun({m_openButton, m_catalogueField, m_busyWheel}, m_session, m_dialogs, this);
    m_result = new ResultView(m_resultArea, m_refreshButton, fields, m_session, m_dialogs, this);
    // The end of a run shows the chosen page before its message.
    connect(m_import, &ImportRun::ended, m_result, &ResultView::showChosenPage);
    new ReadEndFollowUp(this, *m_import, m_dialogs.state(), m_session);
    m_copy = new ClipboardCopy(m_copyButton, *m_result, *m_import, m_session, m_dialogs, this);
    m_export = new ExportFlow(m_saveButton, *m_result, *m_import, m_session, m_dialogs, this);
    m_gallery = new GalleryFlow(fields, m_session, m_dialogs, this);
    m_preview = new PreviewInBrowser(*m_result, *m_import, m_session, m_dialogs, this);
    m_prefs = new PreferencesStore(this, fields, m_session, m_dialogs);
    m_footer = new FooterLinks(m_versionLabel, m_buildLabel, m_programNameLabel, m_logo, this);
    new HelpPage(this, m_dialogs);
    if (UpdateCheck::settings().offered) {
        m_updateCheck = new UpdateCheck(m_versionLabel, m_dialogs, this);
        connect(m_footer, &FooterLinks::versionClicked, m_updateCheck, &UpdateCheck::requestVersionFile);
    }
}

// The File menu's window commands; a shortcut may come while a dialog of the window is up, and
// the command then waits for idle.
void MainWindow::connectMenuCommands()
{
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"FichierOuvrir", [this] { m_openButton->click(); }},
        {"FichierEnregSs", [this] { m_saveButton->click(); }},
        {"FichierCopier", [this] { m_copyButton->click(); }},
        {"FichierApercu", [this] { showPreview(); }},
        {"FichierRafraich", [this] { m_refreshButton->click(); }},
        {"FichierGalerie", [this] { publishGallery(); }},
    };
    for (const auto& [name, run] : commands) {
        if (QAction* item = menuItem(QLatin1String(name)))
            connect(item, &QAction::triggered, this, [this, run = run] {
                if (m_dialogs.state().idle())
                    run();
            });
    }
}

// The popup's label goes just before it, the popup moving right to make room.
void MainWindow::placePageChoiceLabel()
{
    QLabel* label = createPageChoiceLabel(m_pagePopup);
    const QRect popup = m_pane->designRect(m_pagePopup);
    constexpr int LabelWidth = 44;
    m_pane->addControl(label, QRect(popup.left(), popup.top(), LabelWidth, popup.height()), L | T);
    m_pane->setDesignRect(m_pagePopup, popup.translated(LabelWidth, 0));
}

bool MainWindow::openCatalogue(const FileItem& package)
{
    return m_import->openCatalogue(package);
}

void MainWindow::showPreview()
{
    m_preview->show();
}

void MainWindow::publishGallery()
{
    m_gallery->publish();
}

bool MainWindow::galleryAvailable() const
{
    return m_gallery->available();
}

void MainWindow::followBusyState(bool idle)
{
    // While an import runs the open button stays enabled: it is the stop button then.
    m_openButton->setText(KeyboardAccess::openButtonCaption(idle));
    QWidget* const followers[] = {
        m_saveButton,       m_copyButton, m_refreshButton, m_titleField,       m_searchField,
        m_replacementField, m_pagePopup,  m_buildLabel,    m_programNameLabel, m_versionLabel,
    };
    for (QWidget* control : followers)
        control->setEnabled(idle);
}

QAction* MainWindow::menuItem(const QString& name) const
{
    return menuBar()->findChild<QAction*>(name);
}

// The design sizes are those of the content; the menu bar sits above it, inside the window.
void MainWindow::fitToDesignSize()
{
    const QSize bar(0, menuBar()->sizeHint().height());
    setMinimumSize(MinimumContentSize + bar);
    setMaximumSize(MaximumSize);
    resize(DesignSize + bar);
}

// The desktop may change its colours or its font while the program runs.
void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (m_restyling)
        return;
    const QScopedValueRollback<bool> restyling(m_restyling, true);
    if (event->type() == QEvent::PaletteChange)
        WindowLook::applyTextColours(controls());
    else if (event->type() == QEvent::FontChange)
        WindowLook::fitFonts(controls(), *m_pane);
}
