#include "common/Fonts.h"
#include "common/QtMessageBoxes.h"
#include "common/Seams.h"
#include "quiz/TFrmMain.h"
#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    QtMessageBoxes boxes;
    setMessageBoxes(&boxes);

    // --- Users: the logon dialog comes before any window of the program.
    // Its result is not examined; the logon state is what it leaves behind.
    if (seams().runLogonDialog)
        seams().runLogonDialog(nullptr);

    // The program's title. Not the display name: Qt would append that to
    // every window caption, and the main window's captions are exact.
    QApplication::setApplicationName(QStringLiteral("ほたる君"));

    // --- Quiz: the main window loads its tables while it is created.
    TFrmMain frmMain;

    // --- Settings: the help window exists from here on, hidden
    // (seams().showHelp shows it).

    frmMain.show();
    const int rc = app.exec();
    setMessageBoxes(nullptr);
    return rc;
}
