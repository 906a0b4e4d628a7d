// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class BusyWheel;
class LogoCanvas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The window's visible controls, for the helpers that give them their keys and their names for
// screen readers. Each carries its name as its object name ("PushBtnOuvFich").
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
};
