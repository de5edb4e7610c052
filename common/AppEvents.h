// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/SetupPage.h"
#include <QObject>

// What one part of the program tells the others, as the Qt signals of one
// program-wide object. The part that answers is connected at start-up
// (app/main.cpp); tests connect their own. A signal nobody is connected to
// does nothing. Connections are direct: an emit returns when every
// receiver has done its work (the settings dialog has closed, say).
//
// Only what belongs to the whole program is here: the settings dialog, the
// help window, the logon and the looks that follow from the settings. What
// one window asks of another (the main window's results window, say) is a
// signal of that window, connected by whoever made it.
class TAppEvents : public QObject {
    Q_OBJECT
signals:
    // Show the settings dialog modally at the given page.
    void SetupRequested(SetupPage page);
    // Show the help window without blocking.
    void HelpRequested();
    // Another user logged on, or the user logged off: what is kept of the
    // session's answers follows.
    void LogonChanged();
    // The logon state or the full name changed: the main window's caption.
    void CaptionChanged();
    // The kanji font setting changed: the main window's kanji label takes it.
    void KanziFontChanged();
    // A save waits for a lock that another seat holds (`holder` names it),
    // or no longer waits (empty): the main window shows it in a line.
    void SavingWaits(const QString& holder);
};

TAppEvents& AppEvents();

// Shorthand for the settings dialog, which many places open at the folders
// page (SetupPage::Env) after a missing file.
void OpenSetupDialog(SetupPage page);
