// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog, exercised through its real controls.
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/AppEvents.h"
#include "settings/Settings.h"
#include "settings/TFrmSetup.h"
#include "settings/TUpDown.h"
#include "settings/SetupBoxes.h"
#include <QRegularExpression>
#include "common/QtMessageBoxes.h"
#include "support/RealMessageBox.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Types into a box; QTest types ASCII only, other text goes in as an input
// method would put it.
void typeInto(QLineEdit* box, const QString& text)
{
    // The box is emptied first because keyClicks and insert both add to what is there: with "10"
    // in the box, "25" would otherwise join it. An empty text leaves the box empty, since no key
    // follows.
    box->clear();
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    // keyClicks goes through the key handling of the box. A text with a single character from 0x80
    // up, such as "花子" or full-width digits, goes in whole through insert instead.
    if (ascii)
        QTest::keyClicks(box, text);
    else
        box->insert(text);
}

// Takes any QAbstractButton, so push buttons, check boxes and the arrow buttons of TUpDown are all
// pressed the same way. A check box toggles with each click, so callers must know its state
// beforehand.
void click(QAbstractButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
}

// A file that is missing or cannot be opened reads as empty. A check that a line is present then
// fails, and a check that it is absent passes, without a separate test for the file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each row of each test runs between init and cleanup, which give it an empty folder, reset
// program state and scripted message boxes. A test fills Settings before it opens the dialog,
// works the controls, and then compares three places that may differ: the boxes, the settings file
// and Settings. A slot ending in _data supplies the rows for the test of the same name.
class TestSetupDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held by pointer so that init can make a new one for each row and a test can drop it early,
    // as saveQuestionByRealKeys does to get the real boxes.
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    // Counts CaptionChanged since init. OK by a logged-on user with a new name gives 1; a guest's
    // OK, a refusal and a cancel give 0.
    int m_captionUpdates = 0;
    // Counts KanziFontChanged since init, so that a test can tell one announcement of a new font
    // from several.
    int m_fontChanges = 0;

    // The trailing slash matters: paths are compared as text, and browsing also leaves a folder
    // with a slash at its end.
    QString folder(const QString& name) const { return m_dir.path() + "/" + name + "/"; }

    // Settings whose folders exist, so that OK asks nothing.
    void useExistingFolders()
    {
        // The letters stand in the order of the four folder boxes; browsePutsTheFolderIntoItsBox
        // relies on the same order when it indexes "mbiu".
        for (const char* n : {"m", "b", "i", "u"})
            QDir().mkpath(folder(n));
        Settings.MondaiPath = folder("m");
        Settings.BusyuPath = folder("b");
        Settings.BusyuItiPath = folder("i");
        Settings.UserPath = folder("u");
    }

    // Shows the dialog with show(), not exec(), so that the test goes on and can work the
    // controls. The dialog has no parent and is deleted with the returned pointer. Settings must
    // be filled before the call, because the boxes take their values when the dialog is made.
    std::unique_ptr<TFrmSetup> open(int page = 0)
    {
        // The cast does not check the number, so values that name no page, such as 7 or -1, reach
        // the constructor as they are. opensAtThePageOfTheFlag depends on that.
        auto dlg = std::make_unique<TFrmSetup>(nullptr, static_cast<SetupPage>(page));
        dlg->show();
        return dlg;
    }

private slots:
    void init()
    {
        ResetProgramState();
        QVERIFY(m_dir.isValid());
        // The same temporary folder serves the whole run, so what an earlier row saved has to go:
        // several tests check that no settings file exists. removeRecursively deletes the folder
        // itself too, hence the mkpath that follows.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        SetProgramFolderForTesting(m_dir.path());
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
        // The default browser aborts the run, so a dialog that opens one unasked cannot go
        // unnoticed. A test that expects a browser puts its own function here. The return type is
        // spelled out because it cannot be deduced from an empty pair of braces.
        m_boxes->browseDialog = [](QWidget*, const QString&, const QString&, const QString&) -> QString {
            qFatal("unexpected file browser");
            return {};
        };
        // One test object serves all rows, so the counts of the row before would still be here.
        m_captionUpdates = 0;
        m_fontChanges = 0;
        connect(&AppEvents(), &TAppEvents::CaptionChanged, this, [this] { ++m_captionUpdates; });
        connect(&AppEvents(), &TAppEvents::KanziFontChanged, this, [this] { ++m_fontChanges; });
        // Has to follow the wiping of the folder above, which would delete the four folders again.
        useExistingFolders();
    }
    // Qt Test calls this after a failed row as well, so a script left half used does not reach the
    // next row. Resetting a pointer that the test has already emptied does nothing.
    void cleanup() { m_boxes.reset(); }

    void opensAtThePageOfTheFlag_data()
    {
        QTest::addColumn<int>("flag");
        QTest::addColumn<int>("page");
        QTest::newRow("options") << 0 << 0;
        QTest::newRow("user") << 1 << 1;
        QTest::newRow("folders") << 2 << 2;
        // 7 and -1 lie on either side of the valid 0 to 2, and both lead to the first page instead
        // of an invalid index.
        QTest::newRow("other") << 7 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void opensAtThePageOfTheFlag()
    {
        QFETCH(int, flag);
        QFETCH(int, page);
        auto dlg = open(flag);
        QCOMPARE(dlg->PgCntSetup->currentIndex(), page);
        QCOMPARE(dlg->PgCntSetup->tabText(0), QString("オプション(&O)"));
        QCOMPARE(dlg->PgCntSetup->tabText(1), QString("ユーザー設定(&U)"));
        QCOMPARE(dlg->PgCntSetup->tabText(2), QString("環境設定(&E)"));
        QCOMPARE(dlg->windowTitle(), QString("設定"));
        // The outer size is pinned to the pixel, so any change to the layout that alters it has to
        // change this line too.
        QCOMPARE(dlg->size(), QSize(354, 281));
    }

    // Gives Settings values that differ from what a guest would see and checks that each reaches
    // its control. The enabled states are checked for controls on other pages as well: a page that
    // is merely not on show does not count as disabled.
    void opensWithTheSettingsOfALoggedOnUser()
    {
        LogonUserName = "taro";
        LogonPassword = "secret";
        Settings.MondaiKazu = 25;
        // 0 is the low end of this range and must show as "0", not as an empty box.
        Settings.GokakuLine = 0;
        Settings.KanziFontName = "IPAGothic";
        Settings.CheckUnderLevel = true;
        Settings.UnderLevelHindo = 4;
        // The check box asks the opposite of the setting: RandomMondai true leaves ChkNoRandom
        // clear, and that in turn disables the start line, its arrows and its label.
        Settings.RandomMondai = true;
        Settings.MondaiOrderStart = 1234;
        Settings.FullName = "山田 太郎";
        Settings.CheckSeisekiSave = false;
        Settings.LoadIniFile = true;
        auto dlg = open(1);
        QCOMPARE(dlg->EdtMondaiKazu->text(), QString("25"));
        QCOMPARE(dlg->EdtGokakuLine->text(), QString("0"));
        QCOMPARE(dlg->CobKanziFont->currentText(), QString("IPAGothic"));
        // With just the default in the list, the loop over the other fonts below would check
        // nothing and still pass.
        QVERIFY(dlg->CobKanziFont->count() > 1);
        QVERIFY(dlg->ChkUnderLevel->isChecked());
        QVERIFY(dlg->EdtUnderLevelHindo->isEnabled());
        QVERIFY(dlg->UpDownUnderLevelHindo->isEnabled());
        QVERIFY(dlg->LblUnderLevelHindoMax->isEnabled());
        QCOMPARE(dlg->EdtUnderLevelHindo->text(), QString("4"));
        QVERIFY(!dlg->ChkNoRandom->isChecked());
        QVERIFY(!dlg->EdtMondaiOrder->isEnabled());
        QVERIFY(!dlg->UpDownMondaiOrder->isEnabled());
        QVERIFY(!dlg->LblMondaiOrder->isEnabled());
        // The disabled box still shows the stored start line, and 1234 appears without a thousands
        // separator.
        QCOMPARE(dlg->EdtMondaiOrder->text(), QString("1234"));
        QCOMPARE(dlg->EdtUserName->text(), QString("taro"));
        QCOMPARE(dlg->EdtPassword->text(), QString("secret"));
        // The box holds the password as plain text and hides it by its echo mode alone, which is
        // why text() can be compared with it.
        QCOMPARE(dlg->EdtPassword->echoMode(), QLineEdit::Password);
        // Name and password are there to be read, not edited: the boxes are disabled while their
        // labels stay enabled. For a guest the labels are disabled too, which tells the two states
        // apart.
        QVERIFY(!dlg->EdtUserName->isEnabled() && !dlg->EdtPassword->isEnabled());
        QVERIFY(dlg->LblUserName->isEnabled() && dlg->BtnPasswordChange->isEnabled());
        QCOMPARE(dlg->EdtFullName->text(), QString("山田 太郎"));
        QVERIFY(!dlg->ChkSeisekiSave->isChecked());
        QVERIFY(dlg->ChkIni->isChecked() && dlg->ChkIni->isEnabled());
        QVERIFY(dlg->BtnSave->isEnabled());
        QCOMPARE(dlg->EdtMondaiPath->text(), folder("m"));
        QCOMPARE(dlg->EdtUserPath->text(), folder("u"));
        // The font list offers the shipped default first, then faces that
        // can show Japanese only.
        QCOMPARE(dlg->CobKanziFont->itemText(0), QString("ＭＳ 明朝"));
        // Starts at 1 because the default at 0 is listed whether or not it is installed, so the
        // font database may know nothing of it.
        for (int i = 1; i < dlg->CobKanziFont->count(); ++i)
            QVERIFY2(QFontDatabase::writingSystems(dlg->CobKanziFont->itemText(i)).contains(QFontDatabase::Japanese),
                     qPrintable(dlg->CobKanziFont->itemText(i)));
        QCOMPARE(dlg->CobKanziFont->findText("DejaVu Sans"), -1); // Latin only
        // A font name that no installed font has still shows as it stands.
        Settings.KanziFontName = "ＭＳ 明朝";
        // A second dialog is needed since the first took its font when it was made; changing
        // Settings does not reach a dialog that is already open.
        auto second = open(0);
        QCOMPARE(second->CobKanziFont->currentText(), QString("ＭＳ 明朝"));
    }

    // Two check boxes each govern a group of controls. The clicks are interleaved to show that
    // ticking or clearing one leaves the other group as it was.
    void togglingEnablesTheirControls()
    {
        auto dlg = open();
        QVERIFY(!dlg->EdtUnderLevelHindo->isEnabled() && !dlg->LblUnderLevelHindo->isEnabled());
        click(dlg->ChkUnderLevel);
        QVERIFY(dlg->ChkUnderLevel->isChecked());
        QVERIFY(dlg->EdtUnderLevelHindo->isEnabled() && dlg->LblUnderLevelHindo->isEnabled());
        QVERIFY(dlg->UpDownUnderLevelHindo->isEnabled() && dlg->LblUnderLevelHindoMax->isEnabled());
        // Ticking ChkUnderLevel must not have enabled the start line, which depends on
        // ChkNoRandom.
        QVERIFY(!dlg->EdtMondaiOrder->isEnabled());
        click(dlg->ChkNoRandom);
        QVERIFY(dlg->EdtMondaiOrder->isEnabled() && dlg->LblMondaiOrder->isEnabled());
        click(dlg->ChkUnderLevel);
        QVERIFY(!dlg->EdtUnderLevelHindo->isEnabled() && !dlg->UpDownUnderLevelHindo->isEnabled());
        QVERIFY(dlg->EdtMondaiOrder->isEnabled());
    }

    // 苦手を優先して出題する shows its setting, is applied by OK and saved by
    // Save; with file order ticked it is disabled and keeps its tick.
    void weakFirstBoxFollowsItsSetting_data()
    {
        QTest::addColumn<bool>("weakFirst");
        QTest::addColumn<bool>("random");
        QTest::newRow("off, drawn") << false << true;
        QTest::newRow("on, drawn") << true << true;
        QTest::newRow("on, file order") << true << false;
        QTest::newRow("off, file order") << false << false;
    }
    void weakFirstBoxFollowsItsSetting()
    {
        QFETCH(bool, weakFirst);
        QFETCH(bool, random);
        LogonUserName = "taro";
        // Both settings are set in every row, so the four rows cover each pairing of tick and
        // enabled state.
        Settings.WeakFirstMondai = weakFirst;
        Settings.RandomMondai = random;
        auto dlg = open();
        QCOMPARE(dlg->ChkWeakFirst->isChecked(), weakFirst);
        QCOMPARE(dlg->ChkWeakFirst->isEnabled(), random);
        // The first click on ChkNoRandom reverses whether the weak-first box can be used, and the
        // second one below brings the row's own state back. In neither position may the tick
        // change.
        click(dlg->ChkNoRandom);
        QCOMPARE(dlg->ChkWeakFirst->isEnabled(), !random);
        QCOMPARE(dlg->ChkWeakFirst->isChecked(), weakFirst);
        click(dlg->ChkNoRandom);
        // Alt+W ticks or unticks it where it can be used.
        dlg->activateWindow();
        // A shortcut is delivered to the active window, so the key has to wait until the dialog is
        // that window.
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        QTest::keyClick(dlg.get(), Qt::Key_W, Qt::AltModifier);
        // Where questions are drawn, Alt+W reverses the tick; in file order the box is disabled
        // and the key does nothing. So "on, drawn" ends clear, while "on, file order" stays
        // ticked.
        const bool shown = random ? !weakFirst : weakFirst;
        QTRY_COMPARE(dlg->ChkWeakFirst->isChecked(), shown);
        click(dlg->BtnSave);
        // The line breaks on both sides make this match a whole line rather than part of a longer
        // one.
        QVERIFY(readAll(IniFilePath("taro")).contains(shown ? "\r\nWeakFirstMondai=1\r\n"
                                                            : "\r\nWeakFirstMondai=0\r\n"));
        // Save writes what the boxes hold and leaves the running settings alone; the new value
        // arrives in Settings with OK, checked below.
        QCOMPARE(Settings.WeakFirstMondai, weakFirst);
        click(dlg->BtnOk);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(Settings.WeakFirstMondai, shown);
        // ChkNoRandom was clicked twice, so OK must store the value the row began with.
        QCOMPARE(Settings.RandomMondai, random);
    }

    // Ctrl+Tab and Ctrl+PageUp turn the pages from whichever control has
    // the focus: a drop-down list would otherwise keep them.
    // 1日の目標 sits on the user page for a guest too: OK applies it for the
    // session, 保存 writes it for a learner; a number outside 1..20 is
    // refused on its own page.
    void dailyGoalBoxFollowsItsSetting_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("typed");
        // Empty means that the number is accepted. The test takes its path from this column, for
        // the file as well as for OK.
        QTest::addColumn<QString>("refusal"); // empty: taken
        QTest::newRow("learner 5") << "taro" << "5" << "";
        QTest::newRow("guest 1") << "" << "1" << "";
        QTest::newRow("learner 20") << "taro" << "20" << "";
        QTest::newRow("0 refused") << "taro" << "0" << "1日の目標には 1 から 20 までの整数を入力してください";
        QTest::newRow("21 refused") << "" << "21" << "1日の目標には 1 から 20 までの整数を入力してください";
        QTest::newRow("letters refused") << "taro" << "two" << "1日の目標には 1 から 20 までの整数を入力してください";
    }
    void dailyGoalBoxFollowsItsSetting()
    {
        QFETCH(QString, user);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        LogonUserName = user;
        // 3 is in range and is typed in no row, so a value that was kept can be told from one that
        // was applied.
        Settings.DailyGoal = 3;
        Settings.LoadIniFile = true; // 保存 asks nothing
        // Opens on the options page although the box is on the user page, so a refusal has to turn
        // the page itself to bring the box into view.
        auto dlg = open(0);
        QCOMPARE(dlg->EdtDailyGoal->text(), QString("3"));
        QVERIFY(dlg->EdtDailyGoal->isEnabled());
        typeInto(dlg->EdtDailyGoal, typed);
        // Save is disabled for a guest, so guest rows go straight to OK.
        if (!user.isEmpty()) {
            click(dlg->BtnSave);
            const QByteArray file = readAll(IniFilePath(user));
            // One comparison serves both outcomes: an accepted number must stand in the file and a
            // refused one must not. The closing line break keeps a goal of 2 from matching 20.
            QCOMPARE(file.contains("\r\nDailyGoal=" + typed.toLatin1() + "\r\n"), refusal.isEmpty());
            QCOMPARE(Settings.DailyGoal, 3);
        }
        click(dlg->BtnOk);
        if (refusal.isEmpty()) {
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
            QCOMPARE(Settings.DailyGoal, typed.toInt());
            QVERIFY(m_boxes->shown.isEmpty());
            return;
        }
        // A learner's refused number is reported twice, once by Save and once by OK, so the last
        // text is compared instead of the whole list.
        QCOMPARE(m_boxes->texts().last(), refusal);
        QVERIFY(dlg->result() != QDialog::Accepted);
        QCOMPARE(dlg->PgCntSetup->currentWidget(), dlg->TbShtUser);
        // The dialog remembers its focused child even when its window is not active, so no waiting
        // is needed here.
        QCOMPARE(dlg->focusWidget(), dlg->EdtDailyGoal);
        QCOMPARE(Settings.DailyGoal, 3);
    }

    // Goes through the controls that Tab can reach on each page and presses both key combinations
    // on every one. The page is set back after each key, because a control on a page that is not
    // on show cannot take the focus.
    void pagesTurnFromEveryControl()
    {
        LogonUserName = "taro";
        auto dlg = open();
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        const int pages = dlg->PgCntSetup->count();
        // Counts the controls that were really tried, for the check after the loops.
        int tried = 0;
        for (int page = 0; page < pages; ++page) {
            dlg->PgCntSetup->setCurrentIndex(page);
            // The search goes through all levels, so parts nested inside a compound control are
            // tried as well.
            for (QWidget* control : dlg->PgCntSetup->widget(page)->findChildren<QWidget*>()) {
                // Skips labels and the like, which take no Tab focus, and also controls that are
                // disabled or hidden in the present state.
                if (!(control->focusPolicy() & Qt::TabFocus) || !control->isEnabled() || !control->isVisible())
                    continue;
                control->setFocus();
                QTRY_VERIFY(control->hasFocus());
                QTest::keyClick(control, Qt::Key_Tab, Qt::ControlModifier);
                // The pages wrap round: with three pages, Ctrl+Tab on page 2 leads to (2 + 1) % 3
                // = 0.
                QCOMPARE(dlg->PgCntSetup->currentIndex(), (page + 1) % pages);
                // The focus stays where the keyboard can use it.
                QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());
                dlg->PgCntSetup->setCurrentIndex(page);
                control->setFocus();
                QTest::keyClick(control, Qt::Key_PageUp, Qt::ControlModifier);
                // Adding the page count first keeps the remainder from going negative: on page 0
                // it is (0 + 3 - 1) % 3 = 2, the last page.
                QCOMPARE(dlg->PgCntSetup->currentIndex(), (page + pages - 1) % pages);
                dlg->PgCntSetup->setCurrentIndex(page);
                ++tried;
            }
        }
        // If the filter skipped everything, the loops would pass without pressing a key. This asks
        // for at least as many controls as there are pages.
        QVERIFY(tried >= pages);
    }

    // The option and user pages are full: every control shows whole, none
    // covers another.
    void pageControlsFitWithoutOverlap_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("options") << 0;
        QTest::newRow("user") << 1;
    }
    void pageControlsFitWithoutOverlap()
    {
        QFETCH(int, page);
        auto dlg = open(page);
        // Positions are read once the window is on screen, when the controls have been laid out.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        QWidget* shown = page == 0 ? dlg->TbShtOption : dlg->TbShtUser;
        // Direct children only: geometry() is relative to the parent, so just siblings can be
        // compared, and the parts of a compound control would overlap their own parent.
        const QList<QWidget*> controls = shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Makes sure that the list holds a control known to be on the page; an empty list would
        // pass the loops below.
        QVERIFY(controls.contains(page == 0 ? static_cast<QWidget*>(dlg->ChkWeakFirst) : dlg->EdtDailyGoal));
        // Gives a failure message the class name and, for buttons and check boxes, the caption,
        // because several controls share a class.
        auto named = [](const QWidget* w) {
            const auto* b = qobject_cast<const QAbstractButton*>(w);
            return QString(w->metaObject()->className()) + u' ' + (b ? b->text() : QString());
        };
        for (QWidget* w : controls) {
            // Geometry is in the page's own coordinates, so the page's rect, which starts at 0,0,
            // is the right frame. Controls that merely touch do not intersect: one 10 wide at x 0
            // and the next at x 10 are accepted.
            QVERIFY2(shown->rect().contains(w->geometry()), qPrintable(named(w)));
            for (QWidget* other : controls)
                QVERIFY2(w == other || !w->geometry().intersects(other->geometry()),
                         qPrintable(named(w) + " / " + named(other)));
        }
    }

    // No user name is set, which makes this a guest. Settings holds values a guest must not see;
    // the user page shows neutral ones instead, and OK stores those over the old values while it
    // applies the other pages.
    void guestPageIsDisabledAndOkAppliesTheOthers()
    {
        Settings.FullName = "残り";
        Settings.CheckSeisekiSave = false;
        Settings.LoadIniFile = true;
        auto dlg = open(1);
        for (QWidget* w : std::initializer_list<QWidget*>{dlg->EdtUserName, dlg->EdtPassword, dlg->EdtFullName,
                                                          dlg->LblUserName, dlg->LblPassword, dlg->LblFullName,
                                                          dlg->BtnPasswordChange, dlg->ChkSeisekiSave, dlg->ChkIni,
                                                          dlg->BtnSave})
            QVERIFY2(!w->isEnabled(), qPrintable(w->metaObject()->className()));
        // The neutral values for a guest are an empty name, saving of results on, and reading of
        // the settings file off: the opposite of what was set above.
        QCOMPARE(dlg->EdtFullName->text(), QString());
        QVERIFY(dlg->ChkSeisekiSave->isChecked());
        QVERIFY(!dlg->ChkIni->isChecked());

        typeInto(dlg->EdtMondaiKazu, "20");
        // The folder has to exist before OK, or the dialog would ask whether to create it.
        QDir().mkpath(folder("m2"));
        dlg->EdtMondaiPath->setText(folder("m2"));
        click(dlg->BtnOk);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(!dlg->isVisible());
        QCOMPARE(Settings.MondaiKazu, 20);
        QCOMPARE(Settings.MondaiPath, folder("m2"));
        // The three values from before are replaced, not kept, although the guest could not touch
        // their controls.
        QCOMPARE(Settings.FullName, QString());
        QCOMPARE(Settings.CheckSeisekiSave, true);
        QCOMPARE(Settings.LoadIniFile, false);
        // FullName did change, from the old value to empty, but a guest's OK does not announce a
        // new caption.
        QCOMPARE(m_captionUpdates, 0);
        QVERIFY(m_boxes->shown.isEmpty());
    }

    void okAppliesEveryPage_data()
    {
        QTest::addColumn<bool>("noRandom");
        QTest::newRow("in order") << true;
        QTest::newRow("random") << false;
    }
    void okAppliesEveryPage()
    {
        QFETCH(bool, noRandom);
        LogonUserName = "taro";
        // Start and next differ, so the check after OK can tell whether the next line was set back
        // to the start.
        Settings.MondaiOrderStart = 50;
        Settings.MondaiOrderNext = 77;
        Settings.RandomMondai = !noRandom;
        auto dlg = open();
        typeInto(dlg->EdtMondaiKazu, "30");
        typeInto(dlg->EdtGokakuLine, "80");
        // findText gives -1 for a font that is not in the list, and that index clears the
        // selection. The check that follows reports this at its cause rather than later as a wrong
        // setting.
        dlg->CobKanziFont->setCurrentIndex(dlg->CobKanziFont->findText("IPAGothic"));
        QVERIFY(dlg->CobKanziFont->currentIndex() >= 0);
        // Has to come before the frequency is typed, since a disabled box takes no keys.
        click(dlg->ChkUnderLevel);
        typeInto(dlg->EdtUnderLevelHindo, "3");
        typeInto(dlg->EdtFullName, "花子");
        // This box starts ticked and ChkIni below starts clear, so one click each turns the first
        // off and the second on.
        click(dlg->ChkSeisekiSave);
        click(dlg->ChkIni);
        for (const char* n : {"m2", "b2", "i2", "u2"})
            QDir().mkpath(folder(n));
        dlg->EdtMondaiPath->setText(folder("m2"));
        dlg->EdtBusyuPath->setText(folder("b2"));
        dlg->EdtBusyuItiPath->setText(folder("i2"));
        dlg->EdtUserPath->setText(folder("u2"));
        click(dlg->BtnOk);

        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(Settings.MondaiKazu, 30);
        QCOMPARE(Settings.GokakuLine, 80);
        QCOMPARE(Settings.KanziFontName, QString("IPAGothic"));
        QCOMPARE(Settings.CheckUnderLevel, true);
        QCOMPARE(Settings.UnderLevelHindo, 3);
        QCOMPARE(Settings.RandomMondai, !noRandom);
        QCOMPARE(Settings.MondaiOrderStart, 50);
        // With file order chosen, OK sets the next line back to the start, 50. With random
        // drawing, the stored position 77 is left alone.
        QCOMPARE(Settings.MondaiOrderNext, noRandom ? 50 : 77);
        QCOMPARE(Settings.FullName, QString("花子"));
        QCOMPARE(Settings.CheckSeisekiSave, false);
        QCOMPARE(Settings.MondaiPath, folder("m2"));
        QCOMPARE(Settings.BusyuPath, folder("b2"));
        QCOMPARE(Settings.BusyuItiPath, folder("i2"));
        QCOMPARE(Settings.UserPath, folder("u2"));
        QCOMPARE(Settings.LoadIniFile, true);
        // One OK announces the caption once and the font once, however many settings changed.
        QCOMPARE(m_captionUpdates, 1);
        QCOMPARE(m_fontChanges, 1);
        QVERIFY(m_boxes->shown.isEmpty());
    }

    void startLineOf1000AndMoreIsPlainDigits()
    {
        LogonUserName = "taro";
        Settings.RandomMondai = false;
        // 2200 is the top of the range, so a separator or a limit of three digits would show here.
        Settings.MondaiOrderStart = 2200;
        auto dlg = open();
        QCOMPARE(dlg->EdtMondaiOrder->text(), QString("2200"));
        typeInto(dlg->EdtMondaiOrder, "1500");
        click(dlg->BtnSave);
        QVERIFY(readAll(IniFilePath("taro")).contains("\r\nMondaiOrderStart=1500\r\n"));
        click(dlg->BtnOk);
        QCOMPARE(Settings.MondaiOrderStart, 1500);
        // In file order the next question follows the new start line as soon as OK applies it.
        QCOMPARE(Settings.MondaiOrderNext, 1500);
    }

    void badNumberIsRefused_data()
    {
        // The rows carry the name of the box as text, and the test turns it into the pointer.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("save");
        QTest::newRow("kazu letters, OK") << "EdtMondaiKazu" << "ten" << "出題問題数には 1 から 100 までの整数を入力してください" << false;
        QTest::newRow("kazu above, Save") << "EdtMondaiKazu" << "101" << "出題問題数には 1 から 100 までの整数を入力してください" << true;
        QTest::newRow("gokaku empty, OK") << "EdtGokakuLine" << "" << "合格ラインには 0 から 100 までの整数を入力してください" << false;
        QTest::newRow("hindo 0, Save") << "EdtUnderLevelHindo" << "0" << "下級の出題頻度には 1 から 10 までの整数を入力してください" << true;
        // 2201 is one above the top of the range, as 101 is for the number of questions; the other
        // rows try letters, an empty box and one below the low end.
        QTest::newRow("order 2201, OK") << "EdtMondaiOrder" << "2201" << "「ランダムに出題しない」の「番目から」には 1 から 2200 までの整数を入力してください" << false;
    }
    void badNumberIsRefused()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(bool, save);
        LogonUserName = "taro";
        // This and the next line enable the boxes that depend on a check box, so that each refused
        // box can be edited from the start.
        Settings.CheckUnderLevel = true;
        Settings.RandomMondai = false;
        Settings.MondaiOrderNext = 9;
        // Opens on the folder page, so the refusal has to turn to the options page before the box
        // can get the focus.
        auto dlg = open(2);
        // Any name not listed falls through to EdtMondaiOrder, so a row for another box needs its
        // own branch.
        QLineEdit* edit = box == "EdtMondaiKazu" ? dlg->EdtMondaiKazu
             : box == "EdtGokakuLine" ? dlg->EdtGokakuLine
             : box == "EdtUnderLevelHindo" ? dlg->EdtUnderLevelHindo
                                           : dlg->EdtMondaiOrder;
        edit->setText(text);
        // A valid change on another page: it shows whether OK applied part of the dialog before it
        // met the bad number.
        typeInto(dlg->EdtFullName, "変えた");
        click(save ? dlg->BtnSave : dlg->BtnOk);

        // Exactly one message: with Save, the refusal comes before the question about reading the
        // file, which is then not asked.
        QCOMPARE(m_boxes->texts(), QStringList{message});
        QCOMPARE(m_boxes->shown.first().kind, MsgKind::Warning);
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->result() != QDialog::Accepted);
        QCOMPARE(dlg->PgCntSetup->currentWidget(), dlg->TbShtOption);
        QCOMPARE(dlg->focusWidget(), edit);
        // The refused text stays as typed, so the user can correct it instead of starting again.
        QCOMPARE(edit->text(), text);
        QCOMPARE(Settings.FullName, QString());
        // An OK that went through in file order would have set this to the start line; 9 shows
        // that nothing was applied.
        QCOMPARE(Settings.MondaiOrderNext, 9);
        QVERIFY(!dlg->ChkIni->isChecked());
        QVERIFY(!QFile::exists(IniFilePath("taro")));
        QCOMPARE(m_captionUpdates, 0);
    }

    // A refusal names a box by what the dialog shows beside it: every name
    // it gives (each part in 「」 of it) stands in a label or a check box on
    // the box's page.
    void refusalsNameWhatIsOnScreen()
    {
        Settings.CheckUnderLevel = true;
        Settings.RandomMondai = false;
        auto dlg = open(0);
        // Joins the texts of labels and check boxes with line breaks, so that a name cannot match
        // across the end of one text and the start of the next.
        const auto shownOn = [](const QWidget* page) {
            QStringList shown;
            for (const QLabel* l : page->findChildren<QLabel*>())
                shown << l->text();
            for (const QCheckBox* c : page->findChildren<QCheckBox*>())
                shown << c->text();
            return shown.join('\n');
        };
        int boxes = 0;
        for (const TSettingDef& def : SettingDefs) {
            if (!IsNumberBox(def))
                continue;
            ++boxes;
            QVERIFY(def.Page == SetupPage::Option || def.Page == SetupPage::User);
            const QString joined = shownOn(def.Page == SetupPage::User ? dlg->TbShtUser : dlg->TbShtOption);
            // Takes the part of the message before the first には: "出題問題数には 1 から …" gives 出題問題数. The
            // wording of refusals has to keep this particle after the name.
            const QString name = RefusalMessage(def).section("には", 0, 0);
            QStringList parts;
            // A name may point at two controls: 「ランダムに出題しない」の「番目から」 gives the parts ランダムに出題しない and
            // 番目から, which are looked for separately.
            static const QRegularExpression quoted("「([^」]*)」");
            for (auto m = quoted.globalMatch(name); m.hasNext();)
                parts << m.next().captured(1);
            // A name without brackets is looked for as a whole.
            if (parts.isEmpty())
                parts << name;
            for (const QString& part : parts)
                QVERIFY2(joined.contains(part), qPrintable(name + " / " + part));
        }
        // Keeps the loop from passing on no boxes at all. A new setting with a number box changes
        // this count.
        QCOMPARE(boxes, 5);
    }

    // A refused box that its check box keeps disabled (開始番号 with
    // ランダムに出題しない clear) is enabled with its arrows and focused, so
    // that it can be put right; OK then goes through.
    void refusedDisabledBoxCanBePutRight()
    {
        Settings.RandomMondai = true;
        auto dlg = open(0);
        QVERIFY(!dlg->EdtMondaiOrder->isEnabled());
        // Put in by setText because the box is disabled and would take no keys.
        dlg->EdtMondaiOrder->setText("0");
        click(dlg->BtnOk);
        // The number is checked although its box is disabled, so a bad value cannot slip past
        // while questions are drawn at random.
        QCOMPARE(m_boxes->texts(),
                 QStringList{"「ランダムに出題しない」の「番目から」には 1 から 2200 までの整数を入力してください"});
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->EdtMondaiOrder->isEnabled());
        QVERIFY(dlg->UpDownMondaiOrder->isEnabled());
        QCOMPARE(dlg->focusWidget(), dlg->EdtMondaiOrder);
        QTest::keyClick(dlg->EdtMondaiOrder, Qt::Key_Up); // the arrows' key: 0 is below the range
        QCOMPARE(dlg->EdtMondaiOrder->text(), QString("1"));
        typeInto(dlg->EdtMondaiOrder, "12");
        click(dlg->BtnOk);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // The start line is stored even with random drawing on, ready for when file order is
        // chosen.
        QCOMPARE(Settings.MondaiOrderStart, 12);
    }

    // 保存 with ChkIni clear asks whether the settings are to be read at the
    // next logon: the answer goes into the file, and ChkIni shows what the
    // file holds; a dismissed question saves nothing. With ChkIni ticked it
    // asks nothing.
    void saveAsksWhetherToReadItNextTime_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("loadIniFile"); // the line written; empty: no file
        QTest::newRow("はい") << int(MsgAnswer::Yes) << QByteArray("LoadIniFile=1");
        QTest::newRow("いいえ") << int(MsgAnswer::No) << QByteArray("LoadIniFile=0");
        QTest::newRow("dismissed") << int(MsgAnswer::Dismissed) << QByteArray();
    }
    void saveAsksWhetherToReadItNextTime()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, loadIniFile);
        LogonUserName = "taro";
        // A copy taken before the dialog opens, against which the settings are compared after
        // Save.
        const TSettings before = Settings;
        auto dlg = open(1);
        typeInto(dlg->EdtFullName, "未適用の名前");
        typeInto(dlg->EdtMondaiKazu, "42");
        QVERIFY(!dlg->ChkIni->isChecked());
        // The answer has to be in place before the click, because the question is asked and
        // answered within it.
        m_boxes->answer(MsgAnswer(answer));
        click(dlg->BtnSave);
        QCOMPARE(m_boxes->texts(), QStringList{"次回のログオン時にこの設定を読み込みますか？"});
        QCOMPARE(m_boxes->shown.first().kind, MsgKind::Confirmation);
        QCOMPARE(m_boxes->shown.first().buttons, MsgButtons::YesNo);
        QVERIFY(dlg->isVisible());
        // "LoadIniFile=1" ends in 1, so ChkIni must be ticked; "LoadIniFile=0" and the empty value
        // of a dismissed question both call for a clear box.
        QCOMPARE(dlg->ChkIni->isChecked(), loadIniFile.endsWith("1"));
        QCOMPARE(Settings.FullName, before.FullName);
        QCOMPARE(Settings.MondaiKazu, before.MondaiKazu);
        QCOMPARE(Settings.LoadIniFile, false);
        if (loadIniFile.isEmpty()) {
            QVERIFY(!QFile::exists(IniFilePath("taro")));
            return;
        }
        const QByteArray first = readAll(IniFilePath("taro"));
        // Checks the section heading together with the line straight after it, so the entry also
        // has to come first in its section.
        QVERIFY(first.contains("[IniFile]\r\n" + loadIniFile + "\r\n"));
        QVERIFY(first.contains("\r\nMondaiKazu=42\r\n"));
        // The file holds its text in the Japanese Windows code page, not in UTF-8, so the expected
        // name is encoded before the bytes are compared.
        QStringEncoder sjis("windows-31j");
        QVERIFY(first.contains(QByteArray("\r\nFullName=") + QByteArray(sjis.encode(QString("未適用の名前")))));

        // Ticked, 保存 asks nothing and has the file read at the next logon;
        // キャンセル afterwards keeps the file.
        m_boxes->clear();
        // After はい the box is already ticked, and a click would clear it; only the いいえ row needs
        // one.
        if (!dlg->ChkIni->isChecked())
            click(dlg->ChkIni);
        click(dlg->BtnSave);
        QVERIFY(m_boxes->shown.isEmpty());
        QVERIFY(dlg->ChkIni->isChecked());
        click(dlg->BtnCancel);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        // For the いいえ row this also shows that a second Save replaces the 0 written by the first.
        QVERIFY(readAll(IniFilePath("taro")).contains("[IniFile]\r\nLoadIniFile=1\r\n"));
        QCOMPARE(Settings.FullName, before.FullName);
        // Reading at the next logon is a matter for the file; the running settings stay as they
        // were, since neither Save nor Cancel applies anything.
        QCOMPARE(Settings.LoadIniFile, false);
    }

    // The same by the keys a learner presses: Alt+S, then Enter for the
    // default はい, or Tab and Space for いいえ, in the real question box.
    void saveQuestionByRealKeys_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Enter: はい") << true;
        QTest::newRow("Tab, Space: いいえ") << false;
    }
    void saveQuestionByRealKeys()
    {
        QFETCH(bool, yes);
        LogonUserName = "taro";
        // The scripted boxes would answer without opening a window, so they go before the real
        // ones are set.
        m_boxes.reset();
        QtMessageBoxes real;
        setMessageBoxes(&real);
        auto dlg = open(0);
        dlg->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
        SeenMessageBox question;
        // Arranged before Alt+S is pressed, because the open question may hold up the call that
        // brought it up.
        WhenMessageBoxShows(
            [yes](QMessageBox& box) {
                // A box that did not take the key would hold the test until
                // its time runs out: closed after a while, it fails instead.
                QTimer::singleShot(10000, &box, [&box] { box.reject(); });
                // Looks the focus up anew for each key: after Tab it is on the second button, and
                // Space has to go there. The box itself stands in while no button has the focus.
                auto focused = [&box]() -> QWidget* { return box.focusWidget() ? box.focusWidget() : &box; };
                if (yes) {
                    QTest::keyClick(focused(), Qt::Key_Return);
                } else {
                    QTest::keyClick(focused(), Qt::Key_Tab);
                    QTest::keyClick(focused(), Qt::Key_Space);
                }
            },
            &question);
        QTest::keyClick(dlg.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(question.text, QString("次回のログオン時にこの設定を読み込みますか？"));
        QTRY_VERIFY(QFile::exists(IniFilePath("taro")));
        // The real boxes are a local object, so the program must stop pointing at them before this
        // function ends.
        setMessageBoxes(nullptr);
        // The order counts too: with はい as the focused default, one Tab reaches いいえ.
        QCOMPARE(question.buttons, QStringList({"はい(&Y)", "いいえ(&N)"}));
        QCOMPARE(dlg->ChkIni->isChecked(), yes);
        QVERIFY(readAll(IniFilePath("taro")).contains(yes ? "[IniFile]\r\nLoadIniFile=1\r\n"
                                                          : "[IniFile]\r\nLoadIniFile=0\r\n"));
        QVERIFY(dlg->isVisible());
    }

    void saveThatCannotWriteIsReported()
    {
        LogonUserName = "taro";
        // A folder in the place of the file makes writing fail whatever the permissions of the
        // account that runs the test.
        QVERIFY(QDir().mkdir(IniFilePath("taro")));
        auto dlg = open(1);
        click(dlg->BtnSave);
        // はい to the question, then the error; ChkIni is put back as it was.
        QCOMPARE(m_boxes->shown.size(), 2);
        QCOMPARE(m_boxes->shown.last().kind, MsgKind::Error);
        QVERIFY(m_boxes->shown.last().text.contains(IniFilePath("taro")));
        QVERIFY(!dlg->ChkIni->isChecked());
        QVERIFY(dlg->isVisible());
    }

    void resetChangesOnlyThePageOnShow_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("options") << 0;
        QTest::newRow("user") << 1;
        QTest::newRow("folders") << 2;
    }
    // Changes boxes on the options and user pages whichever page is open, presses the reset
    // button, and compares the boxes before and after. The page on show must go back to its
    // starting values and the others must keep what was typed.
    void resetChangesOnlyThePageOnShow()
    {
        QFETCH(int, page);
        LogonUserName = "taro";
        Settings.FullName = "今の名前";
        Settings.CheckSeisekiSave = false;
        auto dlg = open(page);
        typeInto(dlg->EdtMondaiKazu, "55");
        typeInto(dlg->EdtGokakuLine, "66");
        dlg->CobKanziFont->setCurrentIndex(dlg->CobKanziFont->findText("IPAGothic"));
        click(dlg->ChkUnderLevel);
        typeInto(dlg->EdtUnderLevelHindo, "7");
        // Clicked before ChkNoRandom, which disables it; the start line is typed after that click,
        // which enables it.
        click(dlg->ChkWeakFirst);
        click(dlg->ChkNoRandom);
        typeInto(dlg->EdtMondaiOrder, "88");
        typeInto(dlg->EdtFullName, "別の名前");
        typeInto(dlg->EdtDailyGoal, "7");
        click(dlg->ChkIni);
        // Taken before the reset: these are the values expected on the pages that are not on show.
        const TSetupBoxes changed = dlg->Boxes();
        click(dlg->BtnReset);
        const TSetupBoxes v = dlg->Boxes();

        const bool option = page == 0, user = page == 1, env = page == 2;
        QCOMPARE(v.Text(SettingDef(u"MondaiKazu")), option ? QString("10") : changed.Text(SettingDef(u"MondaiKazu")));
        QCOMPARE(v.Text(SettingDef(u"GokakuLine")), option ? QString("70") : changed.Text(SettingDef(u"GokakuLine")));
        QCOMPARE(v.Text(SettingDef(u"KanziFontName")), option ? QString("ＭＳ 明朝") : QString("IPAGothic"));
        QCOMPARE(v.Checked(SettingDef(u"CheckUnderLevel")), !option);
        QCOMPARE(dlg->EdtUnderLevelHindo->isEnabled(), !option);
        QCOMPARE(v.Text(SettingDef(u"UnderLevelHindo")), option ? QString("1") : changed.Text(SettingDef(u"UnderLevelHindo")));
        // Checked tells the state of the control, not of the setting: ChkNoRandom was ticked, so
        // the entry for RandomMondai reads true until the options page is reset.
        QCOMPARE(v.Checked(SettingDef(u"RandomMondai")), !option);
        QCOMPARE(v.Checked(SettingDef(u"WeakFirstMondai")), !option);
        // Follows from ChkNoRandom: the reset clears it and so enables the weak-first box, while
        // on the other pages it remains ticked.
        QCOMPARE(dlg->ChkWeakFirst->isEnabled(), option);
        QCOMPARE(dlg->EdtMondaiOrder->isEnabled(), !option);
        QCOMPARE(v.Text(SettingDef(u"MondaiOrderStart")), option ? QString("1") : changed.Text(SettingDef(u"MondaiOrderStart")));
        // The name goes back to the one in Settings, not to an empty default, unlike the two
        // checks below, where the reset gives a tick and 2.
        QCOMPARE(v.Text(SettingDef(u"FullName")), user ? QString("今の名前") : QString("別の名前"));
        QCOMPARE(v.Checked(SettingDef(u"CheckSeisekiSave")), user);
        QCOMPARE(v.Text(SettingDef(u"DailyGoal")), user ? QString("2") : QString("7"));
        // The folders go back to paths relative to the program, and both radical tables share
        // ./busyu/.
        QCOMPARE(v.Text(SettingDef(u"MondaiPath")), env ? QString("./mondai/") : folder("m"));
        QCOMPARE(v.Text(SettingDef(u"BusyuPath")), env ? QString("./busyu/") : folder("b"));
        QCOMPARE(v.Text(SettingDef(u"BusyuItiPath")), env ? QString("./busyu/") : folder("i"));
        QCOMPARE(v.Text(SettingDef(u"UserPath")), env ? QString("./user/") : folder("u"));
        // ChkIni keeps its tick even when its own page is reset.
        QCOMPARE(v.Checked(SettingDef(u"LoadIniFile")), true);
        // Reset changes the boxes alone; Settings still holds what it had until OK.
        QCOMPARE(Settings.MondaiKazu, 10);
        QCOMPARE(Settings.FullName, QString("今の名前"));
    }

    void missingFolderIsOfferedForCreation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("OK creates it") << int(MsgAnswer::Ok);
        QTest::newRow("キャンセル puts the setting back") << int(MsgAnswer::Cancel);
    }
    void missingFolderIsOfferedForCreation()
    {
        QFETCH(int, answer);
        auto dlg = open(2);
        // Named but not created; the other three folders exist, so exactly one question is
        // expected.
        const QString missing = folder("neu");
        dlg->EdtBusyuItiPath->setText(missing);
        m_boxes->answer(MsgAnswer(answer));
        click(dlg->BtnOk);
        QCOMPARE(m_boxes->texts(),
                 QStringList{"部首位置ファイルのフォルダが存在しません。新しくフォルダを作成しますか？"});
        QCOMPARE(m_boxes->shown.first().kind, MsgKind::Warning);
        QCOMPARE(m_boxes->shown.first().buttons, MsgButtons::OkCancel);
        // The dialog closes as accepted with either answer; Cancel refuses the new folder, not the
        // whole OK.
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        const bool created = MsgAnswer(answer) == MsgAnswer::Ok;
        QCOMPARE(QDir(missing).exists(), created);
        // After Cancel the old folder stays in Settings, and the box below is put back to it as
        // well.
        QCOMPARE(Settings.BusyuItiPath, created ? missing : folder("i"));
        QCOMPARE(dlg->EdtBusyuItiPath->text(), created ? missing : folder("i"));
    }

    void arrowsStopAtTheEnds_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("start");
        // The sign gives the direction and the size the number of presses: 99 with 3 goes to 100
        // and stays there for the other two.
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("kazu up") << "kazu" << "99" << 3 << "100";
        QTest::newRow("kazu down") << "kazu" << "2" << -3 << "1";
        QTest::newRow("gokaku down to 0") << "gokaku" << "1" << -2 << "0";
        QTest::newRow("hindo up") << "hindo" << "9" << 5 << "10";
        QTest::newRow("order up") << "order" << "2199" << 4 << "2200";
        // Goes past 999 to 1001 to show that the arrows read and write plain digits.
        QTest::newRow("order from 999") << "order" << "999" << 2 << "1001";
        // 500 - 1 is 499, still above the range, so the first press brings it to the top, 100.
        QTest::newRow("outside comes back") << "kazu" << "500" << -1 << "100";
        // A text that is no number gives the low end itself, 1, not one step beyond it.
        QTest::newRow("letters become the low end") << "hindo" << "abc" << 1 << "1";
    }
    void arrowsStopAtTheEnds()
    {
        QFETCH(QString, box);
        QFETCH(QString, start);
        QFETCH(int, steps);
        QFETCH(QString, expected);
        // This and the next line enable the frequency and start line boxes, whose arrows would
        // otherwise not react.
        Settings.CheckUnderLevel = true;
        Settings.RandomMondai = false;
        auto dlg = open();
        QLineEdit* edit = box == "kazu" ? dlg->EdtMondaiKazu
                        : box == "gokaku" ? dlg->EdtGokakuLine
                        : box == "hindo" ? dlg->EdtUnderLevelHindo
                                         : dlg->EdtMondaiOrder;
        TUpDown* upDown = box == "kazu" ? dlg->UpDownMondaiKazu
                        : box == "gokaku" ? dlg->UpDownGokakuLine
                        : box == "hindo" ? dlg->UpDownUnderLevelHindo
                                         : dlg->UpDownMondaiOrder;
        // By the arrow buttons.
        edit->setText(start);
        for (int i = 0; i < std::abs(steps); ++i)
            click(steps > 0 ? upDown->upButton() : upDown->downButton());
        QCOMPARE(edit->text(), expected);
        // By the up and down keys in the box.
        edit->setText(start);
        // Starts again from the same text, so keys and buttons must agree on the limits and on
        // text outside them.
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(edit, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        QCOMPARE(edit->text(), expected);
    }

    void numberBoxesHoldAnyText()
    {
        auto dlg = open();
        // Full-width digits count as non-ASCII, so typeInto inserts the text. The box takes it
        // unfiltered; numbers are checked at Save and OK, not while typing.
        typeInto(dlg->EdtMondaiKazu, "１２x");
        QCOMPARE(dlg->EdtMondaiKazu->text(), QString("１２x"));
        QCOMPARE(dlg->EdtMondaiKazu->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    }

    void browsePutsTheFolderIntoItsBox_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("problem files") << 0 << "問題データ (*.dat)" << "1.dat,2.dat,3.dat,4.dat,5.dat,6.dat";
        QTest::newRow("radical table") << 1 << "部首ファイル (*.dat)" << "bt.dat";
        QTest::newRow("position table") << 2 << "部首位置ファイル (*.dat)" << "it.dat";
        // No file name is offered for user files; the test then picks x.snb itself.
        QTest::newRow("user files") << 3 << "ユーザーデータ (*.snb)" << "";
    }
    void browsePutsTheFolderIntoItsBox()
    {
        QFETCH(int, number);
        QFETCH(QString, filter);
        QFETCH(QString, fileName);
        // These two names must come back as the file names offered for the two radical tables.
        Settings.BusyuName = "bt.dat";
        Settings.BusyuItiName = "it.dat";
        auto dlg = open(2);
        // Buttons and boxes stand in the same order, so one number picks a matching pair.
        QPushButton* buttons[] = {dlg->BtnMondaiPath, dlg->BtnBusyuPath, dlg->BtnBusyuItiPath, dlg->BtnUserPath};
        QLineEdit* boxes[] = {dlg->EdtMondaiPath, dlg->EdtBusyuPath, dlg->EdtBusyuItiPath, dlg->EdtUserPath};
        QStringList asked;
        QString answer = "/srv/data/" + (fileName.isEmpty() ? QString("x.snb") : fileName);
        QWidget* owner = nullptr;
        // Captures by reference, so clearing answer further down turns the same function into a
        // cancelled browser.
        m_boxes->browseDialog = [&](QWidget* parent, const QString& dir, const QString& f, const QString& name) {
            asked = {dir, f, name};
            owner = parent;
            return answer;
        };
        click(buttons[number]);
        QCOMPARE(owner, dlg.get());
        // The browser starts in the program folder, not in the folder that the box shows.
        QCOMPARE(asked, QStringList({ProgramFolder(), filter, fileName}));
        // From "/srv/data/bt.dat" the box keeps "/srv/data/", and the three other boxes keep their
        // own folders.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(boxes[i]->text(), i == number ? QString("/srv/data/") : folder(QString("mbiu")[i]));

        // Cancelled: nothing changes.
        answer.clear();
        // A text that no browser returned, so that a box emptied or overwritten by the cancel
        // would show.
        boxes[number]->setText("keep/");
        click(buttons[number]);
        QCOMPARE(boxes[number]->text(), QString("keep/"));
        QCOMPARE(Settings.BusyuName, QString("bt.dat"));
        QCOMPARE(Settings.BusyuItiName, QString("it.dat"));
    }

    void passwordChangeShowsTheNewPassword_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::newRow("changed") << true;
        QTest::newRow("not changed") << false;
    }
    void passwordChangeShowsTheNewPassword()
    {
        QFETCH(bool, changed);
        LogonUserName = "taro";
        LogonPassword = "old";
        QWidget* owner = nullptr;
        auto dlg = open(1);
        // Stands in for the password dialog. As the real one would, it leaves its result in
        // LogonPassword, from which the box is filled afterwards, and returns whether it changed
        // anything.
        dlg->FRunPasswordChangeDialog = [&](QWidget* parent) {
            owner = parent;
            if (changed)
                LogonPassword = "new";
            return changed;
        };
        click(dlg->BtnPasswordChange);
        QCOMPARE(owner, dlg.get());
        QCOMPARE(dlg->EdtPassword->text(), changed ? QString("new") : QString("old"));
        QVERIFY(dlg->isVisible());
    }

    // Help is asked for through AppEvents rather than opened by the dialog itself, so the signal
    // is counted and no window is looked for.
    void helpOpensTheHelpWindow()
    {
        int helps = 0;
        connect(&AppEvents(), &TAppEvents::HelpRequested, this, [&] { ++helps; });
        auto dlg = open();
        click(dlg->BtnHelp);
        QCOMPARE(helps, 1);
        QVERIFY(dlg->isVisible());
    }

    void cancelAndEscapeApplyNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("キャンセル") << false;
        QTest::newRow("Esc") << true;
    }
    void cancelAndEscapeApplyNothing()
    {
        QFETCH(bool, escape);
        LogonUserName = "taro";
        Settings.RandomMondai = false;
        Settings.MondaiOrderNext = 9;
        auto dlg = open();
        typeInto(dlg->EdtMondaiKazu, "5");
        typeInto(dlg->EdtFullName, "x");
        // This folder does not exist, so an OK would ask about it. Leaving by Cancel or Esc must
        // not, as the check for no boxes shows.
        dlg->EdtUserPath->setText(folder("missing"));
        // Esc is pressed inside a number box, so the box has to pass the key on to the dialog.
        if (escape)
            QTest::keyClick(dlg->EdtMondaiKazu, Qt::Key_Escape);
        else
            click(dlg->BtnCancel);
        QCOMPARE(dlg->result(), int(QDialog::Rejected));
        // A dialog that is still open also has the result 0, which is Rejected, so this check is
        // what shows that it closed.
        QVERIFY(!dlg->isVisible());
        QCOMPARE(Settings.MondaiKazu, 10);
        QCOMPARE(Settings.FullName, QString());
        QCOMPARE(Settings.MondaiOrderNext, 9);
        QVERIFY(m_boxes->shown.isEmpty());
        QCOMPARE(m_captionUpdates, 0);
    }

    void enterPressesOk()
    {
        auto dlg = open();
        typeInto(dlg->EdtMondaiKazu, "12");
        // Return is pressed in a box, from where it has to reach OK as the dialog's default
        // button.
        QTest::keyClick(dlg->EdtMondaiKazu, Qt::Key_Return);
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QCOMPARE(Settings.MondaiKazu, 12);
    }

    void tabSkipsTheFolderBoxes()
    {
        auto dlg = open(2);
        // The folder boxes are filled by their browse buttons, so Tab passes over the boxes and
        // stops at the buttons.
        for (QLineEdit* e : {dlg->EdtMondaiPath, dlg->EdtBusyuPath, dlg->EdtBusyuItiPath, dlg->EdtUserPath})
            QVERIFY(!(e->focusPolicy() & Qt::TabFocus));
        for (QPushButton* b : {dlg->BtnMondaiPath, dlg->BtnBusyuPath, dlg->BtnBusyuItiPath, dlg->BtnUserPath})
            QVERIFY(b->focusPolicy() & Qt::TabFocus);
    }
};

// Makes the main function with the application object and runs the private slots. The moc file has
// to be included after it because the class with Q_OBJECT is declared in a source file, not in a
// header.
QTEST_MAIN(TestSetupDialog)
#include "tst_setupdialog.moc"
