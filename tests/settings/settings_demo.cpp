// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the settings dialog or the help window on a real display, to look
// at them: settings_demo <page 0|1|2> [guest] | settings_demo help
#include "common/AppState.h"
#include "common/Fonts.h"
#include "common/QtMessageBoxes.h"
#include "common/AppEvents.h"
#include "settings/Settings.h"
#include "settings/TFrmHelp.h"
#include "settings/TFrmSetup.h"
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

// Builds just enough program state to show one window, then runs the event loop until the windows
// are closed. Without "guest" a logon name, password and full name are filled in first; with it
// they are left as they start. The message boxes are registered before the dialog or the help
// window can open.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QtMessageBoxes boxes;
    setMessageBoxes(&boxes);
    QApplication::setApplicationDisplayName(QStringLiteral("ほたる君"));
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("0");
    if (!(argc > 2 && QByteArray(argv[2]) == "guest")) {
        LogonUserName = QStringLiteral("taro");
        LogonPassword = QStringLiteral("pass1");
        Settings.FullName = QStringLiteral("山田 太郎");
    }
    Settings.CheckUnderLevel = true;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ほたる君 ver.2"));
    window.resize(640, 480);
    window.show();
    TFrmHelp frmHelp;
    QObject::connect(&AppEvents(), &TAppEvents::HelpRequested, &frmHelp, [&frmHelp] { frmHelp.Open(); });
    // Runs once exec() is turning. A page that is not a number becomes 0.
    QTimer::singleShot(200, [&] {
        if (what == QStringLiteral("help"))
            frmHelp.Open();
        else
            ShowSetupDialog(&window, static_cast<SetupPage>(what.toInt()), nullptr);
    });
    const int rc = app.exec();
    // Taken back while boxes, a local, still exists.
    setMessageBoxes(nullptr);
    return rc;
}
