// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's goal of the day: the line on the level screen, the
// praise on the score of the set that reaches the goal, and the way to the
// level's map, driven through the real controls. The day's sets are
// counted here from the window's own judged answers, as the answer history
// counts them in the program.
#include "common/AppEvents.h"
#include "common/AppState.h"
#include "common/TextFile.h"
#include "quiz/BusyuTable.h"
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/TCaptionPanel.h"
#include "quiz/TFrmMain.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QColor clNavy(0, 0, 128), clGreen(0, 128, 0);

} // namespace

class TstLevelScreenProgress : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<TFrmMain> m_frm;
    int m_firstTries = 0; // judged today, 「間違えた問題をもう一度」 aside
    int m_counted = 0;    // how often the window asked
    int m_streak = 3;     // the days in a row before today

    void write(const QString& rel, const QString& text)
    {
        QFile f(m_dir->filePath(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EncodeFileText(text, TextEncoding::Cp932));
    }

    // A window whose day counts a set of three questions; the goal is two sets.
    void createWindow(bool withProgress = true)
    {
        m_frm = std::make_unique<TFrmMain>();
        connect(&m_frm->Run(), &TMondaiRun::MondaiJudged, this, [this] {
            if (m_frm->Run().SetKind() == TSetKind::Level)
                ++m_firstTries;
        });
        if (withProgress)
            m_frm->FDailyProgress = [this] {
                ++m_counted;
                const int sets = m_firstTries / Settings.MondaiKazu;
                return TDailyProgress{sets, Settings.DailyGoal, m_streak + (sets >= Settings.DailyGoal ? 1 : 0)};
            };
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
    }

    // The choice that shows the right radical of the question on show: a
    // question asked again shows its choices in a new order.
    QRadioButton* rightChoice() const
    {
        const TMondaiRow& row = m_frm->Run().MondaiSet().at(m_frm->Run().MondaiIndex());
        for (int c = 1; c <= TFrmMain::ChoiceCount; ++c)
            if (row[c] == row[MondaiField::Seikai])
                return m_frm->RdBtnBusyus[c];
        return nullptr;
    }

    // One set of 休 持 海 from the level screen or the score: the first
    // `missed` questions answered wrong, then its score.
    void answerSet(int missed = 0)
    {
        for (int q = 0; q < 3; ++q) {
            QTest::mouseClick(rightChoice(), Qt::LeftButton);
            const QHash<QString, QString> names{{"休", "にんべん"}, {"持", "てへん"}, {"海", "さんずい"}};
            m_frm->EdtBusyuMei->setText(q < missed ? QStringLiteral("ちがう") : names.value(m_frm->LblKanzi->text()));
            QTest::mouseClick(m_frm->BtnNext, Qt::LeftButton); // judge
            QTest::mouseClick(m_frm->BtnNext, Qt::LeftButton); // on
        }
        QVERIFY(m_frm->PnlMondai->caption().contains(u'/'));
    }

    QString line() const { return m_frm->LblDailyProgress->text(); }
    bool onLevelScreen() const { return m_frm->PnlLevel->isVisible(); }

private slots:
    void init()
    {
        ResetProgramState();
        ClearBusyuTables();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(m_dir->filePath("mondai"));
        QDir().mkpath(m_dir->filePath("busyu"));
        write("mondai/6.dat", "休,9,30,40,64,9\r\n持,64,9,30,40,64\r\n海,85,30,9,40,85\r\n");
        write("busyu/busyu.dat", "9,にんべん,1\r\n30,くち,1\r\n40,うかんむり,3\r\n64,てへん,1\r\n85,さんずい,1\r\n");
        write("busyu/iti.dat", "1,へん\r\n3,かんむり\r\n");
        for (const char* n : {"9", "30", "40", "64", "85", "iti1", "iti3"}) {
            QImage img(46, 46, QImage::Format_RGB32);
            img.fill(Qt::gray);
            QVERIFY(img.save(m_dir->filePath(QStringLiteral("busyu/%1.jpg").arg(n)), "JPG"));
        }
        Settings.MondaiPath = m_dir->filePath("mondai/");
        Settings.BusyuPath = Settings.BusyuItiPath = m_dir->filePath("busyu/");
        Settings.MondaiKazu = 3;
        Settings.DailyGoal = 2;
        m_firstTries = 0;
        m_counted = 0;
        m_streak = 3;
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
    }
    void cleanup()
    {
        m_frm.reset();
        m_boxes.reset();
        m_dir.reset();
    }

    // The line stands on the level screen only, is counted afresh each time
    // the level screen comes back, and turns green once the goal is met.
    void lineFollowsTheDay()
    {
        createWindow();
        QVERIFY(m_frm->LblDailyProgress->isVisible() && m_frm->BtnLevelMap->isVisible());
        QCOMPARE(line(), QString("きょうは 0 / 2 セット　れんぞく 3日"));
        QCOMPARE(m_frm->LblDailyProgress->palette().color(QPalette::WindowText), clNavy);

        QTest::mouseClick(m_frm->BtnLevel6, Qt::LeftButton);
        QVERIFY(!m_frm->LblDailyProgress->isVisible() && !m_frm->BtnLevelMap->isVisible());
        answerSet();
        QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
        QVERIFY(onLevelScreen());
        QVERIFY(m_frm->LblDailyProgress->isVisible());
        QCOMPARE(line(), QString("きょうは 1 / 2 セット　れんぞく 3日"));

        QTest::mouseClick(m_frm->BtnLevel6, Qt::LeftButton);
        answerSet();
        QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
        QCOMPARE(line(), QString("きょうは 2 / 2 セット　れんぞく 4日"));
        QCOMPARE(m_frm->LblDailyProgress->palette().color(QPalette::WindowText), clGreen);

        // A set left with 終 after one question adds its answer.
        QTest::mouseClick(m_frm->BtnLevel6, Qt::LeftButton);
        QTest::mouseClick(m_frm->BtnNext, Qt::LeftButton);
        m_boxes->answer(MsgAnswer::Yes);
        QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
        QVERIFY(onLevelScreen());
        QCOMPARE(m_firstTries, 7);
        QCOMPARE(line(), QString("きょうは 2 / 2 セット　れんぞく 4日"));
    }

    // A new goal chosen in the settings shows when the dialog closes.
    void lineFollowsTheSettings()
    {
        createWindow();
        connect(&AppEvents(), &TAppEvents::SetupRequested, this, [](SetupPage) { Settings.DailyGoal = 5; });
        m_frm->MnuSetupUser->trigger();
        QCOMPARE(line(), QString("きょうは 0 / 5 セット　れんぞく 3日"));
    }

    // Only the set with which the goal is reached is praised, on its score;
    // the next questions take the praise away, and neither a review nor a
    // set after the goal brings it back.
    void praiseOnTheSetThatReachesTheGoal()
    {
        createWindow();
        QTest::mouseClick(m_frm->BtnLevel6, Qt::LeftButton);
        answerSet();
        QVERIFY(!m_frm->LblGoalPraise->isVisible());
        QTest::mouseClick(m_frm->BtnNext, Qt::LeftButton); // a new set
        answerSet(1);
        QVERIFY(m_frm->LblGoalPraise->isVisible());
        QCOMPARE(m_frm->LblGoalPraise->text(), QString("きょうの目標をクリア！　よくがんばったね"));
        QVERIFY(!m_frm->LblGoalPraise->geometry().intersects(m_frm->BtnNext->geometry()));

        QTest::mouseClick(m_frm->BtnReview, Qt::LeftButton);
        QVERIFY(!m_frm->LblGoalPraise->isVisible());
        QTest::mouseClick(rightChoice(), Qt::LeftButton);
        m_frm->EdtBusyuMei->setText(QStringLiteral("にんべん"));
        QTest::mouseClick(m_frm->BtnNext, Qt::LeftButton);
        QTest::mouseClick(m_frm->BtnNext, Qt::LeftButton);
        QVERIFY(m_frm->LblReview->isVisible()); // the review's score
        QVERIFY(!m_frm->LblGoalPraise->isVisible());

        QTest::mouseClick(m_frm->BtnNext, Qt::LeftButton); // a new set of the level
        answerSet();
        QCOMPARE(m_firstTries, 9);
        QVERIFY(!m_frm->LblGoalPraise->isVisible());
    }

    // Without a way to count the day the level screen shows no line and
    // the score no praise.
    void nothingWithoutACount()
    {
        createWindow(false);
        QVERIFY(!m_frm->LblDailyProgress->isVisible());
        Settings.DailyGoal = 1;
        QTest::mouseClick(m_frm->BtnLevel6, Qt::LeftButton);
        answerSet();
        QVERIFY(!m_frm->LblGoalPraise->isVisible());
        QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
        QVERIFY(!m_frm->LblDailyProgress->isVisible());
    }

    // The button, its key and the menu item ask for the map of the level
    // last chosen (none before the first set).
    void mapIsAskedForTheLevelLastChosen()
    {
        createWindow();
        QStringList asked;
        connect(m_frm.get(), &TFrmMain::LevelMapRequested, this, [&](QWidget* owner, const QString& level) {
            QCOMPARE(owner, m_frm.get());
            asked << level;
        });
        QTest::mouseClick(m_frm->BtnLevelMap, Qt::LeftButton);
        QTest::mouseClick(m_frm->BtnLevel6, Qt::LeftButton);
        m_boxes->answer(MsgAnswer::Yes);
        QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
        m_frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
        QTest::keyClick(m_frm.get(), Qt::Key_M, Qt::AltModifier);
        QTRY_COMPARE(asked, (QStringList{"", "6"}));
        m_frm->MnuFileLevelMap->trigger();
        QCOMPARE(asked, (QStringList{"", "6", "6"}));
        // Tab reaches the button after the level buttons.
        m_frm->BtnLevel1->setFocus();
        QTest::keyClick(m_frm.get(), Qt::Key_Tab);
        QCOMPARE(m_frm->focusWidget(), m_frm->BtnLevelMap);
    }

    // The longest line and the button stand whole below the level buttons;
    // the line takes a smaller font only when it must.
    void lineAndButtonFitBelowTheLevels()
    {
        createWindow();
        const int pixels = m_frm->LblDailyProgress->font().pixelSize();
        QCOMPARE(pixels, 20);
        Settings.DailyGoal = 20;
        m_firstTries = 3 * 20;
        m_streak = 364;
        m_frm->RenewDailyProgress();
        QCOMPARE(line(), QString("きょうは 20 / 20 セット　れんぞく 365日"));
        QVERIFY(m_frm->LblDailyProgress->font().pixelSize() >= 15);
        const QRect client = m_frm->centralWidget()->rect();
        for (QWidget* w : {static_cast<QWidget*>(m_frm->LblDailyProgress), static_cast<QWidget*>(m_frm->BtnLevelMap)}) {
            QVERIFY(client.contains(w->geometry()));
            QVERIFY(!w->geometry().intersects(m_frm->PnlLevel->geometry()));
        }
        QVERIFY(!m_frm->LblDailyProgress->geometry().intersects(m_frm->BtnLevelMap->geometry()));
        const QLabel* l = m_frm->LblDailyProgress;
        QVERIFY(l->fontMetrics().horizontalAdvance(l->text()) <= l->width());
        QVERIFY(m_frm->BtnLevelMap->fontMetrics().horizontalAdvance(QStringLiteral("級の地図(M)"))
                < m_frm->BtnLevelMap->width());
        m_streak = 12;
        m_firstTries = 0;
        Settings.DailyGoal = 2;
        m_frm->RenewDailyProgress();
        QCOMPARE(m_frm->LblDailyProgress->font().pixelSize(), pixels);
    }
};

QTEST_MAIN(TstLevelScreenProgress)
#include "tst_levelscreenprogress.moc"
