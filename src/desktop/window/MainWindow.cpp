// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/window/MainWindow.h"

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
#include "desktop/window/CatalogueDrop.h"
#include "desktop/window/CloseGuard.h"
#include "desktop/window/ControlSetup.h"
#include "desktop/window/KeyboardAccess.h"
#include "desktop/window/LogoCanvas.h"
#include "desktop/window/PageChoiceLabel.h"
#include "desktop/window/ReadEndFollowUp.h"
#include "desktop/window/WindowLayout.h"
#include "desktop/window/WindowLook.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <algorithm>
#include <functional>
#include <utility>

MainWindow::MainWindow(ProgramState& state, QMenuBar* menuBar, QWidget* parent)
    : QMainWindow(parent), m_dialogs(state), m_content(new QWidget(this)),
      m_controls(withPageLabel(createWindowControls(m_content), m_content))
{
    setObjectName(QStringLiteral("WinMain"));
    setWindowTitle(QStringLiteral("FilmstashHTML"));
    setCentralWidget(m_content);
    if (menuBar)
        setMenuBar(menuBar);
    ControlSetup::configure(m_controls);
    ControlSetup::configureFooterLabels(m_controls);
    KeyboardAccess::apply(m_controls);
    describeForScreenReaders(m_controls);
    auto* drop = new CatalogueDrop(*this, m_dialogs);
    connect(drop, &CatalogueDrop::catalogueDropped, this, &MainWindow::readCatalogue);
    WindowLook::applyTextColours(m_controls);
    WindowLayout::arrange(m_content, m_controls);
    createParts();
    ControlSetup::setFocusOrder(m_controls);
    // The controls sit at their places before the window first shows.
    m_content->resize(DesignSize);
    fitToContent();
    resize(DesignSize + QSize(0, this->menuBar()->sizeHint().height()));
    connectMenuCommands();
    connect(&state, &ProgramState::busyChanged, this,
            [this](bool idle) { ControlSetup::followBusyState(m_controls, idle); });
}

MainWindow::~MainWindow()
{
    // After "stop and quit" the import's worker may still be running on the film list: it is
    // stopped and awaited before the list goes.
    delete m_import;
}

void MainWindow::createParts()
{
    const PageFields fields{m_controls.titleField, m_controls.searchField, m_controls.replacementField,
                            m_controls.pagePopup};
    m_import = new ImportRun({m_controls.openButton, m_controls.catalogueField, m_controls.busyWheel},
                             m_session, m_dialogs, this);
    auto* result =
        new ResultView(m_controls.resultArea, m_controls.refreshButton, fields, m_session, m_dialogs, this);
    // The end of a run shows the chosen page before its message.
    connect(m_import, &ImportRun::ended, result, &ResultView::showChosenPage);
    new ReadEndFollowUp(this, *m_import, m_dialogs.state(), m_session);
    new ClipboardCopy(m_controls.copyButton, *result, *m_import, m_session, m_dialogs, this);
    new ExportFlow(m_controls.saveButton, *result, *m_import, m_session, m_dialogs, this);
    m_gallery = new GalleryFlow(fields, m_session, m_dialogs, this);
    m_preview = new PreviewInBrowser(*result, *m_import, m_session, m_dialogs, this);
    m_prefs = new PreferencesStore(this, fields, m_session, m_dialogs);
    m_closing = std::make_unique<CloseGuard>(*m_import, *m_prefs, m_dialogs);
    auto* footer = new FooterLinks(m_controls.versionLabel, m_controls.buildLabel,
                                   m_controls.programNameLabel, m_controls.logo, this);
    new HelpPage(this, m_dialogs);
    if (UpdateCheck::settings().offered) {
        auto* updateCheck = new UpdateCheck(m_controls.versionLabel, m_dialogs, this);
        connect(footer, &FooterLinks::versionClicked, updateCheck, &UpdateCheck::requestVersionFile);
    }
}

// The File menu's window commands; a shortcut may come while a dialog of the window is up, and
// the command then waits for idle.
void MainWindow::connectMenuCommands()
{
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"FichierOuvrir", [this] { m_controls.openButton->click(); }},
        {"FichierEnregSs", [this] { m_controls.saveButton->click(); }},
        {"FichierCopier", [this] { m_controls.copyButton->click(); }},
        {"FichierApercu", [this] { m_preview->show(); }},
        {"FichierRafraich", [this] { m_controls.refreshButton->click(); }},
        {"FichierGalerie", [this] { m_gallery->publish(); }},
    };
    for (const auto& [name, run] : commands) {
        if (QAction* item = menuItem(QLatin1String(name)))
            connect(item, &QAction::triggered, this, [this, run = run] {
                if (m_dialogs.state().idle())
                    run();
            });
    }
}

bool MainWindow::readCatalogue(const FileItem& package)
{
    return m_import->openCatalogue(package);
}

bool MainWindow::galleryAvailable() const
{
    return m_gallery->available();
}

QAction* MainWindow::menuItem(const QString& name) const
{
    return menuBar()->findChild<QAction*>(name);
}

// The design sizes are those of the content; the menu bar sits above it, inside the window. A
// larger font or another style may need more room than the design's smallest window.
void MainWindow::fitToContent()
{
    WindowLayout::fitControls(m_controls);
    QLayout* layout = m_content->layout();
    layout->invalidate();
    // The information text wraps: the narrowest window is the one it needs most lines in.
    QSize smallest = MinimumContentSize.expandedTo(layout->minimumSize());
    smallest.setHeight(std::max(smallest.height(), layout->heightForWidth(smallest.width())));
    setMinimumSize(smallest + QSize(0, menuBar()->sizeHint().height()));
    setMaximumSize(MaximumSize);
    layout->activate();
}

// The desktop may change its colours, its font or its style while the program runs.
void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (m_restyling)
        return;
    const QScopedValueRollback<bool> restyling(m_restyling, true);
    if (event->type() == QEvent::PaletteChange)
        WindowLook::applyTextColours(m_controls);
    else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitToContent();
}
