#pragma once
#include <QString>
#include <functional>

class QWidget;

// Calls from one subsystem into a window of another. The program wires them
// up at start-up (app/main.cpp); tests install their own. An unset seam does
// nothing: it is called through CallSeam.
struct Seams {
    // Shows the settings dialog modally at page 0 (options), 1 (user) or
    // 2 (environment) and returns when it has closed.
    std::function<void(int page)> openSetupDialog;
    // Shows the help window without blocking.
    std::function<void()> showHelp;
    // Shows the logon dialog in logon mode; true when a user logged on.
    std::function<bool(QWidget* parent)> runLogonDialog;
    // Shows the logon dialog in password-change mode for the logged-on user;
    // true when the password was changed (LogonPassword then holds it).
    std::function<bool(QWidget* parent)> runPasswordChangeDialog;
    // Appends a result record for a finished set to the user's file and
    // reports its own failures.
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

// Shorthand for the settings dialog, which many places open at page 2 after
// a missing file.
void OpenSetupDialog(int page);
