// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/dialogs/Dialogs.h"
#include "desktop/import/CatalogueSession.h"

#include <QMainWindow>

class AnchorPane;
class BusyWheel;
class ClipboardCopy;
class ExportFlow;
class FooterLinks;
class GalleryFlow;
class ImportRun;
class LogoCanvas;
class PreferencesStore;
class ProgramState;

class PreviewInBrowser;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class ResultView;
class UpdateCheck;
struct WindowControls;

// The program's one window, a view: it builds and lays out the controls, creates the parts
// that own each concern (the import run, the result view, the copy, the export, the gallery,
// the preview, the update check, the footer links, the preferences) and connects them. The
// controls are created in the order they are declared here; from outside they are found by
// their object names.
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
    void Open();

    // Reads the catalogue of that package as the open button would once it is chosen; false,
    // and nothing done, while the window is busy.
    bool openCatalogue(const FileItem& package);

    // The File menu's commands that have no button.
    void showPreview();
    void publishGallery();
    // Whether the gallery can be published: a catalogue has been read.
    bool galleryAvailable() const;

    // A menu item of the window's menu bar, looked up by its name ("FichierFermer").
    QAction* menuItem(const QString& name) const;

    // The catalogue read, its films and the places the user chose.
    const CatalogueSession& catalogue() const { return m_session; }
    CatalogueSession& catalogue() { return m_session; }

private:
    const Dialogs m_dialogs;
    AnchorPane* const m_pane;
    QPushButton* const m_openButton;
    QLineEdit* const m_catalogueField;
    QPlainTextEdit* const m_resultArea;
    QLabel* const m_infoLabel;
    QPushButton* const m_copyButton;
    BusyWheel* const m_busyWheel;
    QPushButton* const m_saveButton;
    QLineEdit* const m_titleField;
    QComboBox* const m_pagePopup;
    QPushButton* const m_refreshButton;
    QLabel* const m_versionLabel;
    QLabel* const m_buildLabel;
    QLabel* const m_programNameLabel;
    LogoCanvas* const m_logo;
    QLabel* const m_titleLabel;
    QLineEdit* const m_searchField;
    QLabel* const m_searchLabel;
    QLineEdit* const m_replacementField;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fitToDesignSize();
    void placePageChoiceLabel();
    void createParts();
    WindowControls controls() const;
    void connectMenuCommands();
    // The controls that follow the busy state: off while the program is busy, the open button
    // then being the stop button.
    void followBusyState(bool idle);

    // Whether the window must stay open: the user chose not to stop an import.
    bool keepOpen();
    // Saves the preferences once and quits.
    void closeAndQuit();
    void showFirstRunNotes();

    CatalogueSession m_session;
    ImportRun* m_import = nullptr;
    ResultView* m_result = nullptr;
    ClipboardCopy* m_copy = nullptr;
    ExportFlow* m_export = nullptr;
    GalleryFlow* m_gallery = nullptr;
    PreviewInBrowser* m_preview = nullptr;
    PreferencesStore* m_prefs = nullptr;
    UpdateCheck* m_updateCheck = nullptr;
    FooterLinks* m_footer = nullptr;
    bool m_restyling = false;
};
