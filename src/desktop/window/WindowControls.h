// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class BusyWheel;
class LogoCanvas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The window's visible controls, in the order they are made. Each carries its name as its
// object name ("PushBtnOuvFich"), by which screen readers and tests find it.
struct WindowControls {
    QPushButton* openButton;
    QLineEdit* catalogueField;
    QPlainTextEdit* resultArea;
    QLabel* infoLabel;
    QPushButton* copyButton;
    BusyWheel* busyWheel;
    QPushButton* saveButton;
    QLineEdit* titleField;
    QComboBox* pagePopup;
    QPushButton* refreshButton;
    QLabel* versionLabel;
    QLabel* buildLabel;
    QLabel* programNameLabel;
    LogoCanvas* logo;
    QLabel* titleLabel;
    QLineEdit* searchField;
    QLabel* searchLabel;
    QLineEdit* replacementField;
    // The popup's visible label, made by the window once the other controls' letters are known.
    QLabel* pageLabel = nullptr;
};

// Makes the controls on the content, with their texts at creation and their names.
WindowControls createWindowControls(QWidget* content);
