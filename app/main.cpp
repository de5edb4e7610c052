#include "common/Fonts.h"
#include "common/QtMessageBoxes.h"
#include "common/Seams.h"
#include "settings/TFrmHelp.h"
#include "settings/TFrmSetup.h"
#include "users/UnitLogon.h"
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QtMessageBoxes boxes;
    setMessageBoxes(&boxes);

    InstallUsersSeams();

    // Logon before any window of the program exists; whatever the learner
    // did, the program goes on (Cancel leaves a guest).
    RunLogonDialog(nullptr);

    QApplication::setApplicationDisplayName(QStringLiteral("ほたる君"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("ほたる君 ver.2"));
    window.show();
    TFrmHelp frmHelp;
    seams().openSetupDialog = [&window](int page) { ShowSetupDialog(&window, page); };
    seams().showHelp = [&frmHelp] { frmHelp.Open(); };
    const int rc = app.exec();
    setMessageBoxes(nullptr);
    return rc;
}
