// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/catalogue/FilmList.h"
#include "core/common/FileItem.h"
#include "core/export/ExportError.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

class AnchorPane;
class BusyWheel;
class LogoCanvas;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QPushButton;
class QThread;
class QTimer;

// The program's one window. It owns the state of a run (the film list, the catalogue and the
// preferences folder) and every control; its handlers live beside the subsystem they belong
// to. The controls are public so that the application object and the handlers reach them by
// name; they are created in the order they are declared here.
class WinMain : public QMainWindow
{
    Q_OBJECT

public:
    // The application builds the menu bar and hands it over; without one the window has an
    // empty bar of its own.
    explicit WinMain(QMenuBar* menuBar = nullptr, QWidget* parent = nullptr);
    ~WinMain() override;

    // The window alive now, or none; never creates one.
    static WinMain* existing();

    // The content area's size as designed; the controls keep their distances to its edges.
    static constexpr QSize DesignSize{600, 700};
    static constexpr QSize MinimumContentSize{600, 300};
    static constexpr QSize MaximumSize{32000, 32000};

    // The window's event of the start of the program.
    void Open();

    // Reads the catalogue of that package as the open button would once it is chosen; false,
    // and nothing done, while the window is busy.
    bool OpenCatalogue(const FileItem& package);

    // A menu item of the window's menu bar, looked up by its name ("FichierFermer").
    QAction* MenuItem(const QString& name) const;

private:
    AnchorPane* const Pane;

public:
    QPushButton* const PushBtnOuvFich;
    QLineEdit* const TextFieldFich;
    QPlainTextEdit* const TextAreaResult;
    QLabel* const LabelInfo;
    QPushButton* const PushBtnPressPap;
    QThread* const ThreadMouline;
    BusyWheel* const ProgWheelMoul;
    QTimer* const TimerFinProcess;
    QPushButton* const PushBtnSauv;
    QLineEdit* const TextFieldTitre;
    QComboBox* const PopupMenuTextTL;
    QPushButton* const PushBtnRafraich;
    QLabel* const StaticTextVersion;
    QNetworkAccessManager* const SocketVerMaJ;
    QLabel* const StaticTextBuild;
    QLabel* const StaticTextNomProg;
    LogoCanvas* const CanCinetrove;
    QLabel* const LabelTitre;
    QLineEdit* const TextFieldRech;
    QLabel* const LabelRech;
    QLineEdit* const TextFieldRempl;
    QTimer* const TimerVerMaJ;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void configureControls();
    void configureFooterLabels();
    void setFocusOrder();
    // Colours from the desktop's palette; fonts that fit the designed rectangles.
    void applyTextColours();
    void fitFonts();
    void fitToDesignSize();

    bool CancelClose(bool appQuitting);
    void Close();
    // Chooses the folder of the preferences file and creates it when needed.
    void choosePreferencesFolder();
    void showFirstRunNotes();

    bool PrefsCharger();
    void PrefsSauver();
    void reportSaveFailure(const QString& path, const ExportError& error);

    // Each subsystem wires its own controls, beside its handlers.
    void connectHandlers();
    void connectImportRun();
    void connectResultView();
    void connectExport();

    // Import run (catalogue/ImportRunWindow.cpp).
    void PushBtnOuvFich_Action();
    void ThreadMouline_Run();
    void TimerFinProcess_Action();
    void readCatalogue();
    void readCatalogueAt(const FileItem& package);
    // Runs a reading step and tells its failure the way the open button does.
    void tellReadFailure(const std::function<void()>& reading);
    // Whether a catalogue was read in this run; if not, offers to read it first and waits for
    // the end of that import (catalogue/ReadBeforeUse.cpp).
    bool catalogueReadFirst();
    void stopImport();
    void armEndTimer(quint64 run);

    // Result view (pages/ResultViewWindow.cpp).
    QString RetTextResultTL(qint16 selector);
    void PopupMenuTextTL_Change(int index);
    void PushBtnRafraich_Action();
    void PushBtnPressPap_Action();
    void setResultText(const QString& text);
    QString resultText() const;

    // Export (export/ExportWindow.cpp).
    void PushBtnSauv_Action();
    bool SauvFichier(const std::optional<FileItem>& target, qint16 kind);
    bool RemoveFileOrFolder(const std::optional<FileItem>& item);
    bool writeExportFiles(const std::optional<FileItem>& css, const FileItem& table, const FileItem& list);
    bool holdsCatalogue(const FileItem& folder) const;
    void copyCovers(const FileItem& dest);

    // The update check and the footer links.
    void attachInfoLabels();
    void requestVersionFile();
    void versionReplyFinished(QNetworkReply* reply, const QString& requested, const QByteArray& content);
    void SocketVerMaJ_PageReceived(const QString& url, int httpStatus,
                                   const QList<QPair<QByteArray, QByteArray>>& headers,
                                   const QString& content);
    void SocketVerMaJ_Error(int code);
    void TimerVerMaJ_Action();
    bool StaticTextVersion_MouseDown(int x, int y);
    void StaticTextVersion_MouseUp(int x, int y);
    void StaticTextVersion_MouseEnter();
    void StaticTextVersion_MouseExit();
    bool StaticTextBuild_MouseDown(int x, int y);
    void StaticTextBuild_MouseUp(int x, int y);
    void StaticTextBuild_MouseEnter();
    void StaticTextBuild_MouseExit();
    bool StaticTextNomProg_MouseDown(int x, int y);
    void StaticTextNomProg_MouseUp(int x, int y);
    void StaticTextNomProg_MouseEnter();
    void StaticTextNomProg_MouseExit();
    bool CanCinetrove_MouseDown(int x, int y);
    void CanCinetrove_MouseUp(int x, int y);
    void CanCinetrove_MouseEnter();
    void CanCinetrove_MouseExit();

    // The state of a run.
    QString CeTexte;
    FilmList Films;
    std::optional<FileItem> FichFilmstash;
    QByteArray TexteFichSrc;
    bool OnStxtVersion = false;
    bool OnStxtBuild = false;
    bool OnStxtNomProg = false;
    std::optional<FileItem> DossierPref;
    // Where the last export went; the save dialogs start there.
    std::optional<FileItem> DossierExport;
    // The settings could not be saved, and the user has been told.
    bool PrefsEchecDit = false;
    bool OnCanCinetrove = false;
    bool m_restyling = false;
    // The version file's request while it is under way.
    QPointer<QNetworkReply> ReplyVerMaJ;

    // The worker's side of an import: told to stop, or done with the catalogue. The run number
    // tells a late "done" from the worker of a run that has already ended.
    std::atomic<bool> StopMouline{false};
    std::atomic<bool> MoulineFinie{false};
    quint64 RunMouline = 0;
    bool FinMoulineFaite = true;
    // Why the last write of the export failed: path and reason.
    ExportError ErreurEcritExport;

    friend class TestWindow;
    friend class TestPrefs;
    friend class TestApp;
    friend class TestImportRun;
    friend class TestResultView;
    friend class TestExportWindow;
    friend class TestUpdate;
    friend class TestDesktop;
    friend class PreviewInBrowser;
    friend class GalleryWindow; // reads the film list and the catalogue it came from
};
