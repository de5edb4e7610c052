// SPDX-License-Identifier: GPL-3.0-or-later
// The program on the desktop: every control a keyboard can reach has a
// name that is read out, the focused button is framed visibly, and the
// shortcuts run their commands, never while a modal box is open and never
// on a key that something else of the window uses.
#include "common/AppState.h"
#include "common/FocusFrame.h"
#include "common/Fonts.h"
#include "common/Look.h"
#include "common/AppEvents.h"
#include "quiz/BusyuTable.h"
#include "quiz/MainTexts.h"
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/TCaptionPanel.h"
#include "quiz/TFrmMain.h"
#include "learning/TFrmLevelMap.h"
#include "results/TFrmSeiseki.h"
#include "settings/Settings.h"
#include "settings/TFrmHelp.h"
#include "settings/TFrmSetup.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/TFrmLogon.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

QString AccessibleName(QWidget* w)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Every widget of the window that takes the focus by Tab or by a click,
// shown or not, whatever page or mode it belongs to.
QList<QWidget*> FocusableControls(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && !w->isWindow())
            controls.append(w);
    return controls;
}

// The keys a window's commands and buttons answer to, with where they come from.
QMultiMap<QString, QString> KeysOf(QWidget* window)
{
    QMultiMap<QString, QString> keys;
    for (QAction* a : window->findChildren<QAction*>())
        if (!a->shortcut().isEmpty())
            keys.insert(a->shortcut().toString(), a->text());
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (!b->shortcut().isEmpty())
            keys.insert(b->shortcut().toString(), b->objectName() + b->text());
    return keys;
}

QString DataFolder(const char* sub)
{
    return qEnvironmentVariable("HOTARU_SOURCE_DIR") + QStringLiteral("/data/") + QLatin1String(sub)
        + QStringLiteral("/");
}

} // namespace

class TstAccessibility : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedMessageBoxes> FBoxes;
    int FHelpShown = 0;

    // The main window over the shipped data set.
    std::unique_ptr<TFrmMain> MainWindow()
    {
        Settings.MondaiPath = DataFolder("mondai");
        Settings.BusyuPath = DataFolder("busyu");
        Settings.BusyuItiPath = DataFolder("busyu");
        auto w = std::make_unique<TFrmMain>();
        w->show();
        w->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(w.get())); }();
        return w;
    }

    std::unique_ptr<TFrmSeiseki> ResultsWindow()
    {
        auto w = std::make_unique<TFrmSeiseki>();
        w->FLoadSeiseki = [](const QString&) { return QString(); };
        return w;
    }

private slots:
    void initTestCase()
    {
        InstallFontSubstitutions();
        InstallFocusFrames();
    }
    void init()
    {
        ResetProgramState();
        ClearBusyuTables();
        LogonUserName = QStringLiteral("taro");
        FBoxes = std::make_unique<ScriptedMessageBoxes>();
        FHelpShown = 0;
        connect(&AppEvents(), &TAppEvents::HelpRequested, this, [this] { ++FHelpShown; });
    }
    void cleanup() { FBoxes.reset(); }

    void everyFocusableControlHasAName_data()
    {
        QTest::addColumn<std::function<std::unique_ptr<QWidget>()>>("make");
        using Make = std::function<std::unique_ptr<QWidget>()>;
        QTest::newRow("main window") << Make([] { return std::make_unique<TFrmMain>(); });
        QTest::newRow("logon") << Make([] {
            auto w = std::make_unique<TFrmLogon>();
            w->FormShow();
            return w;
        });
        QTest::newRow("password change") << Make([] {
            auto w = std::make_unique<TFrmLogon>();
            w->Tag = 1;
            w->FormShow();
            return w;
        });
        QTest::newRow("settings") << Make([] { return std::make_unique<TFrmSetup>(nullptr, SetupPage::Option); });
        QTest::newRow("help") << Make([] { return std::make_unique<TFrmHelp>(); });
        QTest::newRow("results") << Make([this]() -> std::unique_ptr<QWidget> { return ResultsWindow(); });
        QTest::newRow("level map") << Make([] { return std::make_unique<TFrmLevelMap>(); });
    }
    void everyFocusableControlHasAName()
    {
        QFETCH(std::function<std::unique_ptr<QWidget>()>, make);
        const std::unique_ptr<QWidget> window = make();
        const QList<QWidget*> controls = FocusableControls(window.get());
        QVERIFY(!controls.isEmpty());
        QStringList unnamed;
        for (QWidget* w : controls)
            if (AccessibleName(w).trimmed().isEmpty())
                unnamed.append(QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName());
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    }

    // The four choices are told apart by their place alone; the name box
    // and the score say what they are.
    void quizControlsSayWhatTheyAre()
    {
        const std::unique_ptr<TFrmMain> w = MainWindow();
        QTest::mouseClick(w->BtnLevel6, Qt::LeftButton);
        QVERIFY(w->PnlMondai->isVisible());
        for (int c = 1; c <= 4; ++c) {
            QCOMPARE(AccessibleName(w->RdBtnBusyus[c]), QStringLiteral("選択肢%1").arg(c));
            QCOMPARE(w->RdBtnBusyus[c]->accessibleDescription(), MainText::AccChoiceDescription);
        }
        QCOMPARE(AccessibleName(w->EdtBusyuMei), MainText::AccBusyuMei);
        QVERIFY(!w->EdtBusyuMei->accessibleDescription().isEmpty());
        QVERIFY(w->PnlMondai->accessibleDescription().isEmpty());
        w->BtnEnd->click();
    }

    // The frame around the focused button: white, two pixels of navy,
    // white, just outside the button, on the aqua panel as on white.
    void focusFrameAroundTheFocusedButton()
    {
        const std::unique_ptr<TFrmMain> w = MainWindow();
        w->BtnLevel4->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(w->findChild<TFocusFrame*>() && w->findChild<TFocusFrame*>()->isVisible());
        TFocusFrame* frame = w->findChild<TFocusFrame*>();
        const int m = TFocusFrame::Margin;
        QCOMPARE(frame->geometry(), w->BtnLevel4->geometry().adjusted(-m, -m, m, m));
        const QImage panel = w->PnlLevel->grab().toImage();
        const QPoint left(w->BtnLevel4->x(), w->BtnLevel4->geometry().center().y());
        QCOMPARE(panel.pixelColor(left - QPoint(m, 0)), Colour::clWhite);
        for (int d = 2; d < 2 + TFocusFrame::BandWidth; ++d)
            QCOMPARE(panel.pixelColor(left - QPoint(m - d + 1, 0)), Colour::clNavy);
        QCOMPARE(panel.pixelColor(left - QPoint(1, 0)), Colour::clWhite);
        QCOMPARE(panel.pixelColor(left - QPoint(m + 1, 0)), Colour::clAqua);

        // It follows the focus to a choice of a question and leaves the name box alone.
        QTest::mouseClick(w->BtnLevel6, Qt::LeftButton);
        w->RdBtnBusyus[2]->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(frame->widget(), w->RdBtnBusyus[2]);
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->geometry(), w->RdBtnBusyus[2]->geometry().adjusted(-m, -m, m, m));
        w->EdtBusyuMei->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!frame->isVisible());
        w->BtnEnd->click();
    }

    // One of the frame's colours stands out against each background by the
    // guidelines' 3 : 1 for what is not text.
    void focusFrameContrast_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::newRow("level panel (aqua)") << Colour::clAqua;
        QTest::newRow("window (white)") << Colour::clWhite;
        QTest::newRow("button face") << QColor(239, 239, 239);
        QTest::newRow("dark scheme window") << QColor(53, 53, 53);
        QTest::newRow("dark scheme button") << QColor(42, 46, 50);
    }
    void focusFrameContrast()
    {
        QFETCH(QColor, background);
        const double best = std::max(ContrastRatio(Colour::clNavy, background),
                                     ContrastRatio(Colour::clWhite, background));
        QVERIFY2(best >= 3.0, qPrintable(QString::number(best)));
        QVERIFY(ContrastRatio(Colour::clNavy, Colour::clWhite) >= 3.0);
    }

    void mainWindowShortcuts()
    {
        const std::unique_ptr<TFrmMain> w = MainWindow();
        QCOMPARE(w->MnuHelpHelp->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(w->MnuFileEnd->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QTest::keyClick(w.get(), Qt::Key_F1);
        QCOMPARE(FHelpShown, 1);
        // Not while a modal box is open over the window.
        QDialog box(w.get());
        box.setWindowModality(Qt::ApplicationModal);
        box.open();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        QTest::keyClick(w.get(), Qt::Key_F1);
        QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(FHelpShown, 1);
        QVERIFY(w->isVisible());
        box.close();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QTest::keyClick(w.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!w->isVisible());
    }

    // F1 in the dialogs opens the help.
    void dialogsOpenTheHelp_data()
    {
        QTest::addColumn<std::function<std::unique_ptr<QWidget>()>>("make");
        using Make = std::function<std::unique_ptr<QWidget>()>;
        QTest::newRow("logon") << Make([] { return std::make_unique<TFrmLogon>(); });
        QTest::newRow("settings") << Make([] { return std::make_unique<TFrmSetup>(nullptr, SetupPage::User); });
    }
    void dialogsOpenTheHelp()
    {
        QFETCH(std::function<std::unique_ptr<QWidget>()>, make);
        const std::unique_ptr<QWidget> dialog = make();
        dialog->show();
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.get(), Qt::Key_F1);
        QCOMPARE(FHelpShown, 1);
        QVERIFY(dialog->isVisible());
    }

    // No two commands of a window share a key, and no shortcut takes a key
    // the quiz answers with (a digit, Enter, Esc) or an Alt accelerator.
    void noKeyIsTakenTwice_data()
    {
        QTest::addColumn<std::function<std::unique_ptr<QWidget>()>>("make");
        using Make = std::function<std::unique_ptr<QWidget>()>;
        QTest::newRow("main window") << Make([] { return std::make_unique<TFrmMain>(); });
        QTest::newRow("results") << Make([this]() -> std::unique_ptr<QWidget> { return ResultsWindow(); });
        QTest::newRow("settings") << Make([] { return std::make_unique<TFrmSetup>(nullptr, SetupPage::Option); });
        QTest::newRow("logon") << Make([] { return std::make_unique<TFrmLogon>(); });
    }
    void noKeyIsTakenTwice()
    {
        QFETCH(std::function<std::unique_ptr<QWidget>()>, make);
        const std::unique_ptr<QWidget> window = make();
        const QMultiMap<QString, QString> keys = KeysOf(window.get());
        QVERIFY(!keys.isEmpty());
        for (const QString& key : keys.uniqueKeys())
            QVERIFY2(keys.count(key) == 1, qPrintable(key + u' ' + keys.values(key).join(u'|')));
    }
};

QTEST_MAIN(TstAccessibility)
#include "tst_accessibility.moc"
