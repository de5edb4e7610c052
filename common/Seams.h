// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/SetupPage.h"
#include <QString>
#include <functional>

class QWidget;

// Calls from one subsystem into a window of another. The program wires them
// up at start-up (app/main.cpp); tests install their own. An unset seam does
// nothing: it is called through CallSeam.
struct Seams {
    // Shows the settings dialog modally at the given page and returns when
    // it has closed.
    std::function<void(SetupPage page)> openSetupDialog;
    // Shows the help window without blocking.
    std::function<void()> showHelp;
    // Shows the logon dialog in logon mode; true when a user logged on.
    std::function<bool(QWidget* parent)> runLogonDialog;
    // Shows the logon dialog in password-change mode for the logged-on user;
    // true when the password was changed (LogonPassword then holds it).
    std::function<bool(QWidget* parent)> runPasswordChangeDialog;
    // Appends a result record for a finished set to the user's file,
    // reports its failures and, for a missing file, opens the settings
    // dialog.
    std::function<void(const QString& user, int seikaiCount, int mondaiKazu,
                       const QString& hindo, const QString& level)>
        addSeiseki;
    // Creates the results window (owned by parent, not yet shown).
    std::function<QWidget*(QWidget* parent)> createSeisekiWindow;
    // Shows the statistics per radical of the session's answers (one such
    // window at a time, owned by parent).
    std::function<void(QWidget* parent)> showBusyuSeiseki;
    // Asks for the teacher's password and shows the class window 「クラスの
    //成績」 (one at a time, owned by parent).
    std::function<void(QWidget* parent)> showClassWindow;
    // The kanji font setting changed: the main window's kanji label takes it.
    std::function<void()> kanziFontChanged;
    // Deletes the logged-on user's answer history, in the file and in the
    // session (the results window's データの削除 offers it); a failure
    // throws for the general error report.
    std::function<void()> deleteHistory;
    // Another user logged on, or the user logged off: what is kept of the
    // session's answers follows.
    std::function<void()> logonChanged;
    // The logon state or the full name changed: the main window's caption.
    std::function<void()> updateMainCaption;
};

Seams& seams();

// Calls a seam; an unset one does nothing and gives its result type's empty
// value (false, nullptr).
template <class R, class... Params, class... Args>
R CallSeam(const std::function<R(Params...)>& seam, Args&&... args)
{
    if (!seam)
        return R();
    return seam(std::forward<Args>(args)...);
}

// Shorthand for the settings dialog, which many places open at the folders
// page (SetupPage::Env) after a missing file.
void OpenSetupDialog(SetupPage page);
