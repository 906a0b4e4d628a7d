// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dialogs/Dialogs.h"
#include "desktop/import/CatalogueSession.h"
#include "desktop/window/WindowControls.h"

#include <QMainWindow>

#include <memory>

class CloseGuard;
class GalleryFlow;
class ImportRun;
class PreferencesStore;
class PreviewInBrowser;
class ProgramState;
class QMenuBar;

// The program's one window, a view: it builds and lays out the controls, creates the parts
// that own each concern (the import run, the result view, the copy, the export, the gallery,
// the preview, the update check, the footer links, the preferences) and connects them. From
// outside the controls are found by their object names.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The application hands over its state and the menu bar it built, whose window commands the
    // window runs; without a bar the window has an empty one of its own.
    explicit MainWindow(ProgramState& state, QMenuBar* menuBar = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The content area's size as designed; the controls keep their distances to its edges.
    static constexpr QSize DesignSize{600, 700};
    static constexpr QSize MinimumContentSize{600, 300};
    static constexpr QSize MaximumSize{32000, 32000};

    // The window's event of the start of the program.
    void openAtStart();

    // Reads the catalogue of that package as the open button would once it is chosen; false,
    // and nothing done, while the window is busy.
    bool readCatalogue(const FileItem& package);

    // Whether the gallery can be published: a catalogue has been read.
    bool galleryAvailable() const;

    // A menu item of the window's menu bar, looked up by its name ("FichierFermer").
    QAction* menuItem(const QString& name) const;

    // The catalogue read, its films and the places the user chose.
    const CatalogueSession& catalogue() const { return m_session; }
    CatalogueSession& catalogue() { return m_session; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Sizes the controls for the present font and style, and the window around them.
    void fitToContent();
    // The parts, each owning its concern; what they share is the catalogue session.
    void createParts();
    void connectMenuCommands();

    const Dialogs m_dialogs;
    QWidget* const m_content;
    const WindowControls m_controls;
    CatalogueSession m_session;
    ImportRun* m_import = nullptr;
    GalleryFlow* m_gallery = nullptr;
    PreviewInBrowser* m_preview = nullptr;
    PreferencesStore* m_prefs = nullptr;
    std::unique_ptr<CloseGuard> m_closing;
    bool m_restyling = false;
};
