// SPDX-License-Identifier: GPL-3.0-or-later
#include "classroom/ClassWindow.h"
#include "classroom/TeacherPassword.h"
#include "common/AppError.h"
#include "common/AppEvents.h"
#include "common/AppState.h"
#include "common/EndSignals.h"
#include "common/EndingBoxes.h"
#include "common/FileLock.h"
#include "common/MessageBoxes.h"
#include "common/ErrorReport.h"
#include "common/FocusFrame.h"
#include "common/Leftovers.h"
#include "common/Look.h"
#include "common/ProgramFolder.h"
#include "common/QtMessageBoxes.h"
#include "common/Version.h"
#include "learning/BusyuSeisekiWindow.h"
#include "learning/DailyGoal.h"
#include "learning/HistoryDeletion.h"
#include "learning/LevelMapWindow.h"
#include "learning/KadaiSession.h"
#include "learning/SessionHistory.h"
#include "learning/StoreReads.h"
#include "learning/StoreSetEnd.h"
#include "learning/TestDayNote.h"
#include "learning/WeakFirstSession.h"
#include "quiz/TFrmMain.h"
#include "results/TFrmSeiseki.h"
#include "server/FolderImport.h"
#include "server/ServerAdmin.h"
#include "server/ServerStore.h"
#include "server/ServerTexts.h"
#include "settings/Settings.h"
#include "settings/SettingsFile.h"
#include "settings/TFrmHelp.h"
#include "settings/TFrmSetup.h"
#include "store/ProgramStore.h"
#include "users/InstallKeys.h"
#include "users/StoreSettings.h"
#include "users/UserFile.h"
#include "users/UnitLogon.h"
#include <QApplication>
#include <QLibraryInfo>
#include <QSysInfo>
#include <QTimeZone>
#include <QTranslator>
#include <cstring>
#include <cstdio>
#include <memory>

namespace {

// Temporary files and lock guards a killed copy left in the folders the
// program writes: the program's folder (settings files) and the user folder
// of whoever is now logged on.
void removeLeftoversOfKills()
{
    RemoveLeftovers(ProgramFolder());
    RemoveLeftovers(Settings.UserPath);
}

// How long in all the program's end may wait for locks that other seats
// hold, once the session asked it to end: well within the 5 s a session
// gives it.
constexpr int kEndWaitMs = 2000;

// Results that neither the user file nor the file of held results took are
// lost with the program's end: the learner is told how many.
void tellResultsLost()
{
    const int lost = FlushHeldSeiseki(LogonUserName, kEndWaitMs);
    if (lost > 0)
        ShowError(QStringLiteral("成績を保存できなかったので、%1 回分の成績を残せませんでした。").arg(lost));
}

// The name of a learner's files in the log of the program's ends; empty
// for a guest.
QString learnerInLog(const QString& userName)
{
    return userName.isEmpty() ? QString() : MakeUserFileName(userName);
}

// What an end asked by the session could not keep (it went to standard
// error and the log) is told to the learner at their next logon, once.
void tellEndMessages()
{
    if (LogonUserName.isEmpty())
        return;
    const QString log = EndLogPath(IniFolder());
    const QString learner = learnerInLog(LogonUserName);
    const QStringList untold = ReadUntoldEndMessages(log, learner);
    if (untold.isEmpty())
        return;
    ShowWarning(EndText::Untold.arg(untold.join(u'\n')));
    try {
        NoteEndMessagesTold(log, learner);
    } catch (const AppError&) {
        // the log takes no line: told again at the next logon
    }
}


// The program's own options: --version, --teacher (the class window alone),
// and from a terminal, without a window: --set-teacher-password, and for
// the school server's administrator --init-server and --import-folder DIR.
bool hasOption(int argc, char* argv[], const char* option)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], option) == 0)
            return true;
    return false;
}

// The school server's commands talk on the terminal they were started from.
int runServerCommand(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    TConsoleTerminal terminal;
    TAdminConsole console;
    console.ReadSecret = [&terminal](const QString& prompt) { return terminal.ReadSecret(prompt); };
    console.Say = [&terminal](const QString& text) { terminal.Say(text); };
    console.Print = [](const QString& line) {
        std::fputs((line + u'\n').toLocal8Bit().constData(), stdout);
        std::fflush(stdout);
    };
    if (hasOption(argc, argv, "--init-server"))
        return RunInitServer(console);
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--import-folder"));
    if (at + 1 >= arguments.size()) {
        console.Say(QStringLiteral("hotaru --import-folder DIR"));
        return 2;
    }
    return RunImportFolder(arguments[at + 1], console);
}

// The school server when the installation file names one: its store,
// with the journal of sets not yet sent in the program's folder (the
// user's own in a shared installation). Without a [Server] section the
// learners stay in the user folder's files, as always. A section that
// cannot be used ends the program: a learner's data never goes where the
// school did not mean it to.
struct TServerMode {
    std::unique_ptr<TStore> Store;
    bool Unusable = false;
};

TServerMode serverMode()
{
    TServerMode mode;
    std::optional<TServerSettings> server;
    try {
        server = ServerSettings();
    } catch (const AppError&) {
        // An installation file that cannot be read: every read of its keys
        // refuses as before, and says why, so no file is written under a
        // wrong key.
        return mode;
    }
    if (!server)
        return mode;
    if (!server->Problem.isEmpty()) {
        ShowError(ServerText::BadServerSection.arg(InstallSettingsPath(), server->Problem));
        mode.Unusable = true;
        return mode;
    }
    mode.Store = std::make_unique<TServerStore>(*server, ProgramFolder(), QSysInfo::machineHostName());
    return mode;
}

} // namespace

int main(int argc, char* argv[])
{
    // `hotaru --version` answers before any window, display or logon.
    if (hasOption(argc, argv, "--version"))
        return std::puts(HOTARU_COMMAND " " HOTARU_VERSION) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;

    // A file-size limit refuses a write as a full disk does: it must never
    // end the program in the middle of one.
    IgnoreFileSizeSignal();

    // Setting the teacher's password needs no display: it runs from a
    // terminal, over a remote login too.
    if (hasOption(argc, argv, "--set-teacher-password")) {
        QCoreApplication app(argc, argv);
        TConsoleTerminal terminal;
        return RunSetTeacherPassword(terminal);
    }
    if (hasOption(argc, argv, "--init-server") || hasOption(argc, argv, "--import-folder"))
        return runServerCommand(argc, argv);

    // The windows keep the program's own light colours and fonts whatever
    // the desktop's scheme: a theme's palettes for buttons, tables and
    // headers would otherwise win over the windows' own.
    QApplication::setDesktopSettingsAware(false);
    QApplication app(argc, argv);
    // A logout, a shutdown, a closed terminal or Ctrl+C ends the program as
    // closing its window does: every window and question goes away
    // unanswered, and what is below app.exec() saves the answers of a set
    // left open.
    // The session waits for the program: from the signal on, no lock is
    // waited for longer than kEndWaitMs in all, and nothing asks the user.
    EndSignals endSignals;
    QObject::connect(&endSignals, &EndSignals::Requested, &app, [] {
        FileLock::LimitWaits(kEndWaitMs);
        QCoreApplication::exit(0);
    });
    InstallFontSubstitutions();
    // Qt's own dialogs (the file and print dialogs) speak Japanese too.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);
    QtMessageBoxes boxes;
    setMessageBoxes(&boxes);

    // A shared installation keeps each user's settings files in the user's
    // own folder; it must be known before the logon reads them.
    Guarded(UseInstalledProgramFolder);

    // --- Settings: the help window, made the first time F1 asks for it (from
    // the very first dialog on) rather than before the logon dialog can show.
    std::unique_ptr<TFrmHelp> frmHelp;
    QObject::connect(&AppEvents(), &TAppEvents::HelpRequested, &app, [&frmHelp] {
        if (!frmHelp)
            frmHelp = std::make_unique<TFrmHelp>();
        frmHelp->Open();
    });

    // The button with the keyboard focus is framed in every window.
    InstallFocusFrames();

    // The teacher's program: the class window alone, after the teacher's
    // password; no logon.
    if (hasOption(argc, argv, "--teacher")) {
        QApplication::setApplicationName(WindowTitle::Program);
        const int rc = RunTeacherProgram();
        AppEvents().disconnect();
        setMessageBoxes(nullptr);
        return rc;
    }

    TServerMode server = serverMode();
    if (server.Unusable) {
        AppEvents().disconnect();
        setMessageBoxes(nullptr);
        return 1;
    }
    SetProgramStore(server.Store.get());
    // On the school server a set's answers and result go through the store.
    TStoreSetEnd storeSetEnd;
    const auto switchHistoryUser = [&server, &storeSetEnd] {
        if (server.Store)
            storeSetEnd.SwitchUser(SessionHistory, LogonUserName);
        else
            SwitchHistoryUser(SessionHistory, LogonUserName);
    };

    // The logon dialog comes before any window of the program. Its result
    // is not examined; the logon state is what it leaves behind.
    RunLogonDialog(nullptr);
    if (endSignals.Received()) {
        AppEvents().disconnect();
        setMessageBoxes(nullptr);
        return 0;
    }
    removeLeftoversOfKills();
    Guarded(tellEndMessages);

    // The program's title. Not the display name: Qt would append that to
    // every window caption, and the main window's captions are exact.
    QApplication::setApplicationName(WindowTitle::Program);

    // --- Settings: the settings dialog opens over the main window. Wired
    // before the main window exists, since a missing table file opens it
    // while the main window is created.
    QWidget* setupOwner = nullptr;
    // On the school server the settings saved go there too.
    QObject::connect(&AppEvents(), &TAppEvents::SetupRequested, &app, [&setupOwner, &server](SetupPage page) {
        ShowSetupDialog(setupOwner, page, RunPasswordChangeDialog);
        if (server.Store && !LogonUserName.isEmpty())
            SendStoreSettings(LogonUserName);
    });

    // --- Quiz: the main window loads its tables while it is created.
    TFrmMain frmMain;
    setupOwner = &frmMain;
    // --- Users: the logon dialog and the result of a finished set.
    // What waits for the store goes as the learner it is before another logs on.
    frmMain.FRunLogonDialog = [&server, &storeSetEnd](QWidget* parent) {
        if (server.Store)
            storeSetEnd.BeforeLogon(SessionHistory);
        return RunLogonDialog(parent);
    };
    QObject::connect(&frmMain, &TFrmMain::SeisekiHandedOff, &app, [&server, &storeSetEnd](const TSeisekiHandOff& h) {
        if (server.Store)
            storeSetEnd.AddRecord(h.SeikaiCount, h.MondaiKazu, h.Hindo, h.Level);
        else
            AddSeisekiOrShowFolder(h.User, h.SeikaiCount, h.MondaiKazu, h.Hindo, h.Level);
    });

    // --- Results: one results window at a time, made by the main window.
    // Its データの削除 may take the history too: the statistics window
    // showing it closes first.
    frmMain.FMakeSeisekiWindow = [&server](QWidget* parent) -> QWidget* {
        auto* frmSeiseki = new TFrmSeiseki(parent);
        // On the school server the results are read and deleted there.
        if (server.Store) {
            frmSeiseki->FLoadSeiseki = StoreSeisekiText;
            frmSeiseki->FDeleteSeiseki = [](const QString&) { DeleteStoreSeiseki(); };
        }
        QObject::connect(frmSeiseki, &TFrmSeiseki::BusyuSeisekiRequested, frmSeiseki,
                         [parent](QWidget*) { ShowBusyuSeisekiWindow(parent, SessionHistory); });
        QObject::connect(frmSeiseki, &TFrmSeiseki::HistoryDeletionRequested, frmSeiseki, [&server] {
            CloseBusyuSeisekiWindow();
            CloseLevelMapWindow();
            if (server.Store)
                DeleteStoreHistory(SessionHistory);
            else
                DeleteHistory(SessionHistory);
        });
        return frmSeiseki;
    };

    // --- Learning: the answer history follows the logged-on user, keeps
    // every judged answer of the main window's runs and draws the sets of
    // 「苦手を優先」 (the memory model fitted to the user in the background);
    // the statistics window shows it.
    TWeakFirstSession weakFirst;
    Guarded([] { FlushHeldSeiseki(LogonUserName); });
    switchHistoryUser();
    weakFirst.LogOn(SessionHistory.Answers(), SessionHistory.Summary());
    QObject::connect(&AppEvents(), &TAppEvents::LogonChanged, &app, [&weakFirst, &frmMain, &switchHistoryUser] {
        CloseBusyuSeisekiWindow();
        CloseLevelMapWindow();
        CloseClassWindow();
        Guarded(tellEndMessages);
        Guarded([] { FlushHeldSeiseki(LogonUserName); });
        switchHistoryUser();
        weakFirst.LogOn(SessionHistory.Answers(), SessionHistory.Summary());
        frmMain.RenewDailyProgress();
    });
    KeepRunAnswers(frmMain.Run(), SessionHistory, Settings);
    frmMain.Run().SetAskedBefore([](const QString& kanzi) { return AskedBefore(SessionHistory, kanzi); });
    // The teacher's assignments: read from the user folder whenever the
    // level choice shows, told at each logon; a set drawn for one counts towards it.
    TKadaiSession kadai;
    frmMain.FOpenKadai = [&kadai] {
        if (LogonUserName.isEmpty())
            return std::vector<TKadaiChoice>();
        kadai.Renew(Settings.UserPath);
        return kadai.Choices(SessionHistory.Answers(), QDate::currentDate());
    };
    const auto tellKadai = [&frmMain] {
        frmMain.ShowKadai();
        if (const std::vector<TKadaiChoice> open = frmMain.FOpenKadai(); !open.empty())
            ShowMessage(KadaiLogonText(open));
    };
    QObject::connect(&AppEvents(), &TAppEvents::LogonChanged, &app, tellKadai);
    frmMain.Run().SetDrawMondaiSet(
        [&weakFirst, &kadai, &frmMain](TMondai& set, const QString& text, TSettings& settings, MondaiRandom& rng) {
            if (const TKadai* k = kadai.Find(frmMain.Run().Kadai()))
                return DrawKadaiSet(set, *k, settings, rng, SessionHistory.Answers(), weakFirst);
            return DrawMondaiSetByHistory(set, text, settings, rng, SessionHistory.Answers(), SessionHistory.Summary(), &weakFirst);
        });
    frmMain.FTestDayNote = [&weakFirst] {
        return TestDayNote(Settings, SessionHistory.Answers(), weakFirst, HistoryNow());
    };
    frmMain.ShowTestDay();
    QObject::connect(&frmMain, &TFrmMain::BusyuSeisekiRequested, &app,
                     [](QWidget* owner) { ShowBusyuSeisekiWindow(owner, SessionHistory); });
    // 級の地図, of a guest's answers too.
    QObject::connect(&frmMain, &TFrmMain::LevelMapRequested, &app, [](QWidget* owner, const QString& level) {
        ShowLevelMapWindow(owner, SessionHistory, level);
    });
    // The goal of the day, by the local days of the zone the computer is in.
    frmMain.FDailyProgress = [] {
        return CountDailyProgress(SessionHistory.Answers(), Settings.MondaiKazu, Settings.DailyGoal, HistoryNow(),
                                  QTimeZone::systemTimeZone());
    };
    // --- Classroom: the class window, after the teacher's password.
    QObject::connect(&frmMain, &TFrmMain::ClassWindowRequested, &app, [](QWidget* owner) { OpenClassWindow(owner); });

    frmMain.show();
    tellKadai();
    // A signal that came while the main window was being made (its tables'
    // warnings and the settings dialog) ends the program here.
    const int rc = endSignals.Received() ? 0 : app.exec();
    // Nothing is answered any more: the windows go before the end's saves,
    // whose waits go on handling events (a window ended by the session is
    // still on screen here), and take no click, not even one made by a
    // program such as an assistive tool, which input blocking lets through.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->setEnabled(false);
        window->hide();
    }
    // The answers of a set left open when the window closed are kept too,
    // and the results held since a failed save. Ended by the session,
    // what cannot be kept goes to standard error and the log, not to a box.
    EndingMessageBoxes endingBoxes(EndLogPath(IniFolder()), learnerInLog(LogonUserName));
    if (endSignals.Received())
        setMessageBoxes(&endingBoxes);
    Guarded([] { SessionHistory.LogOff(); });
    storeSetEnd.Send();
    SetProgramStore(nullptr);
    Guarded(tellResultsLost);
    AppEvents().disconnect();
    setMessageBoxes(nullptr);
    return rc;
}
