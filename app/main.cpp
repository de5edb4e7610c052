#include "common/AppState.h"
#include "common/ErrorReport.h"
#include "common/FocusFrame.h"
#include "common/Look.h"
#include "common/QtMessageBoxes.h"
#include "common/Seams.h"
#include "learning/BusyuSeisekiWindow.h"
#include "learning/SessionHistory.h"
#include "learning/WeakFirstSession.h"
#include "quiz/TFrmMain.h"
#include "results/TFrmSeiseki.h"
#include "settings/TFrmHelp.h"
#include "settings/TFrmSetup.h"
#include "users/InstallKeys.h"
#include "users/UnitLogon.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[])
{
    // The windows keep the program's own light colours and fonts whatever
    // the desktop's scheme: a theme's palettes for buttons, tables and
    // headers would otherwise win over the windows' own.
    QApplication::setDesktopSettingsAware(false);
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    // Qt's own dialogs (the file and print dialogs) speak Japanese too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    QtMessageBoxes boxes;
    setMessageBoxes(&boxes);

    // --- Users: the logon dialog, the password change and the result hand-off.
    InstallUsersSeams();

    // A shared installation keeps each user's settings files in the user's
    // own folder; it must be known before the logon reads them.
    Guarded(UseInstalledProgramFolder);

    // --- Settings: the help window exists from here on, hidden, so that F1
    // opens it from the very first dialog.
    TFrmHelp frmHelp;
    seams().showHelp = [&frmHelp] { frmHelp.Open(); };

    // The button with the keyboard focus is framed in every window.
    InstallFocusFrames();

    // The logon dialog comes before any window of the program. Its result
    // is not examined; the logon state is what it leaves behind.
    CallSeam(seams().runLogonDialog, nullptr);

    // The program's title. Not the display name: Qt would append that to
    // every window caption, and the main window's captions are exact.
    QApplication::setApplicationName(WindowTitle::Program);

    // --- Settings: the settings dialog opens over the main window. Wired
    // before the main window exists, since a missing table file opens it
    // while the main window is created.
    QWidget* setupOwner = nullptr;
    seams().openSetupDialog = [&setupOwner](int page) { ShowSetupDialog(setupOwner, page); };

    // --- Quiz: the main window loads its tables while it is created.
    TFrmMain frmMain;
    setupOwner = &frmMain;

    // --- Results: one results window at a time, created by the main window.
    seams().createSeisekiWindow = [](QWidget* parent) -> QWidget* { return new TFrmSeiseki(parent); };

    // --- Learning: the answer history follows the logged-on user, keeps
    // every judged answer of the main window's runs and draws the sets of
    // 「苦手を優先」 (the memory model fitted to the user in the background);
    // the statistics window shows it.
    TWeakFirstSession weakFirst;
    SwitchHistoryUser(SessionHistory, LogonUserName);
    weakFirst.LogOn(SessionHistory.Answers());
    seams().logonChanged = [&weakFirst] {
        CloseBusyuSeisekiWindow();
        SwitchHistoryUser(SessionHistory, LogonUserName);
        weakFirst.LogOn(SessionHistory.Answers());
    };
    KeepRunAnswers(frmMain.Run(), SessionHistory);
    frmMain.Run().SetDrawMondaiSet(
        [&weakFirst](TMondai& set, const QString& text, TSettings& settings, MondaiRandom& rng) {
            return DrawMondaiSetByHistory(set, text, settings, rng, SessionHistory.Answers(), &weakFirst);
        });
    seams().showBusyuSeiseki = [&frmMain](QWidget*) { ShowBusyuSeisekiWindow(&frmMain, SessionHistory); };

    frmMain.show();
    const int rc = app.exec();
    // The answers of a set left open when the window closed are kept too.
    Guarded([] { SessionHistory.LogOff(); });
    seams() = Seams{};
    setMessageBoxes(nullptr);
    return rc;
}
