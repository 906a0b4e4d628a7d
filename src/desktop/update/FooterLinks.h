// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QLabel;
class QWidget;

// The window's footer links and its logo: the version label asks for the update check, the
// build label opens the FAQ page, the program's name the maker's site (with Alt or Ctrl held a
// new mail to the maker), the logo the catalogue application's page on a download site. A
// link is followed on a release of the primary button over the link that had the press, or on
// Enter or Space while it has the focus; the pointer is a hand over an enabled link. For assistive
// technology they are links whose press action follows them.
class FooterLinks : public QObject
{
    Q_OBJECT

public:
    FooterLinks(QLabel* version, QLabel* build, QLabel* programName, QWidget* logo, QWidget* window);

    // Whether the link had a press of the primary button whose release has not come yet.
    bool isPressed(const QWidget* link) const;

signals:
    // The version label was clicked: the update check is asked for.
    void versionClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Link {
        QWidget* control;
        void (FooterLinks::*follow)();
        bool pressed = false;
    };

    void nameLinks(QWidget* build, QWidget* programName, QWidget* logo);
    Link* linkOf(QObject* control);
    void release(Link& link, const QPoint& at);
    void followVersion();
    void followBuild();
    void followProgramName();
    void followLogo();

    QWidget* const m_window;
    QLabel* const m_version;
    Link m_links[4];
};
