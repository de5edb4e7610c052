// The main window driven through its real controls: a whole run, judging,
// the score screen, the end of a file-order set, leaving a run, failures,
// the menus and the caption. Data files are made in a temporary folder.
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/Seams.h"
#include "common/TextFile.h"
#include "quiz/BusyuTable.h"
#include "quiz/MondaiSet.h"
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/TCaptionPanel.h"
#include "quiz/TFrmMain.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

const QColor clLime(0, 255, 0), clGreen(0, 128, 0), clRed(255, 0, 0), clBlue(0, 0, 255),
    clMaroon(128, 0, 0), clFailed(255, 69, 0);

// Five questions; the correct radical is always in slot 1 except for 語 (slot 2).
const char* const kSixDat = "語,9,149,30,85,149\r\n"
                            "休,9,30,40,64,9\r\n"
                            "字,40,,9,,40\r\n"
                            "持,64,9,30,,64\r\n"
                            "海,85,30,9,40,85\r\n";

QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

QColor buttonColour(const QPushButton* b)
{
    return b->palette().color(QPalette::ButtonText);
}

} // namespace

class TstFrmMain : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<TFrmMain> m_frm;
    QList<int> m_setupPages;
    QStringList m_added; // "user,seikai,kazu,hindo,level" per hand-off

    QString path(const QString& rel) const { return m_dir->filePath(rel); }

    void writeText(const QString& rel, const QString& text)
    {
        QFile f(path(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EncodeFileText(text, TextEncoding::Cp932));
    }

    void writeJpeg(const QString& rel, const QColor& colour)
    {
        QImage img(46, 46, QImage::Format_RGB32);
        img.fill(colour);
        QVERIFY(img.save(path(rel), "JPG"));
    }

    void createWindow()
    {
        m_frm = std::make_unique<TFrmMain>();
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
        m_frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
    }

    void startLevel6() { QTest::mouseClick(m_frm->BtnLevel6, Qt::LeftButton); }
    void pressNext() { QTest::mouseClick(m_frm->BtnNext, Qt::LeftButton); }

    void answer(int slot, const QString& keys)
    {
        if (slot)
            QTest::mouseClick(m_frm->RdBtnBusyus[slot], Qt::LeftButton);
        QTest::keyClicks(m_frm->EdtBusyuMei, keys);
    }

    bool inRun() const { return m_frm->PnlMondai->isVisible() && !m_frm->PnlLevel->isVisible(); }
    bool menusEnabled() const { return m_frm->MnuSetup->isEnabled() && m_frm->MnuLogOnOff->isEnabled(); }

private slots:
    void init()
    {
        ResetProgramState();
        ClearBusyuTables();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(path("mondai"));
        QDir().mkpath(path("busyu"));
        writeText("mondai/6.dat", kSixDat);
        writeText("mondai/7.dat", "七,9,30,40,64,9\r\n");
        writeText("busyu/busyu.dat", "9,にんべん,1\r\n30,くち+くちへん,1\r\n40,うかんむり,3\r\n"
                                     "64,てへん,1\r\n85,さんずい+みず,1\r\n149,ごんべん,1\r\n");
        writeText("busyu/iti.dat", "1,へん\r\n2,つくり\r\n3,かんむり\r\n");
        for (int n : {9, 30, 40, 64, 85, 149})
            writeJpeg(QString("busyu/%1.jpg").arg(n), QColor(n, 100, 200));
        writeJpeg("busyu/iti1.jpg", Qt::red);
        writeJpeg("busyu/iti3.jpg", Qt::blue);
        Settings.MondaiPath = path("mondai/");
        Settings.BusyuPath = Settings.BusyuItiPath = path("busyu/");
        Settings.RandomMondai = false;
        Settings.MondaiKazu = 3;
        m_setupPages.clear();
        m_added.clear();
        seams().openSetupDialog = [this](int page) { m_setupPages.append(page); };
        seams().addSeiseki = [this](const QString& user, int seikai, int kazu, const QString& hindo,
                                    const QString& level) {
            m_added.append(QString("%1,%2,%3,%4,%5").arg(user).arg(seikai).arg(kazu).arg(hindo, level));
        };
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
    }

    void cleanup()
    {
        m_frm.reset();
        m_boxes.reset();
        m_dir.reset();
    }

    void layoutAtCreation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("pixels");
        QTest::newRow("LblLevelChoice") << "LblLevelChoice" << QRect(90, 33, 564, 40) << 40;
        QTest::newRow("PnlLevel") << "PnlLevel" << QRect(122, 118, 500, 300) << 20;
        QTest::newRow("BtnLevel6") << "BtnLevel6" << QRect(55, 30, 160, 60) << 20;
        QTest::newRow("BtnLevel1") << "BtnLevel1" << QRect(285, 210, 160, 60) << 20;
        QTest::newRow("PnlMondai") << "PnlMondai" << QRect(0, 0, 744, 501) << 107;
        QTest::newRow("LblLevel") << "LblLevel" << QRect(44, 16, 40, 40) << 40;
        QTest::newRow("LblBusyu") << "LblBusyu" << QRect(240, 40, 194, 33) << 33;
        QTest::newRow("LblBusyuMei") << "LblBusyuMei" << QRect(460, 40, 231, 33) << 33;
        QTest::newRow("LblMondaiNo") << "LblMondaiNo" << QRect(52, 90, 80, 40) << 40;
        QTest::newRow("LblKanzi") << "LblKanzi" << QRect(40, 155, 160, 161) << 160;
        QTest::newRow("GpBoxBusyu") << "GpBoxBusyu" << QRect(250, 90, 155, 280) << 20;
        QTest::newRow("ImgBusyu3") << "ImgBusyu3" << QRect(64, 152, 46, 46) << 20;
        QTest::newRow("PnlRdBtnBack4") << "PnlRdBtnBack4" << QRect(16, 212, 30, 30) << 20;
        QTest::newRow("RdBtnBusyu2") << "RdBtnBusyu2" << QRect(24, 108, 14, 14) << 20;
        QTest::newRow("GpBoxBusyuMei") << "GpBoxBusyuMei" << QRect(470, 90, 250, 80) << 20;
        QTest::newRow("EdtBusyuMei") << "EdtBusyuMei" << QRect(16, 32, 225, 35) << 27;
        QTest::newRow("LblBusyuIti") << "LblBusyuIti" << QRect(600, 189, 54, 27) << 27;
        QTest::newRow("ImgBusyuIti") << "ImgBusyuIti" << QRect(665, 180, 46, 46) << 107;
        QTest::newRow("LblSeigo") << "LblSeigo" << QRect(520, 275, 120, 40) << 40;
        QTest::newRow("LblSeigoKigo") << "LblSeigoKigo" << QRect(500, 325, 160, 161) << 160;
        QTest::newRow("BtnNext") << "BtnNext" << QRect(136, 405, 265, 60) << 33;
        QTest::newRow("BtnEnd") << "BtnEnd" << QRect(40, 415, 50, 50) << 20;
    }
    void layoutAtCreation()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(int, pixels);
        createWindow();
        auto* w = m_frm->findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), geometry);
        QCOMPARE(w->font().pixelSize(), pixels);
        QCOMPARE(m_frm->centralWidget()->size(), QSize(744, 501));
        QCOMPARE(m_frm->minimumSize(), m_frm->maximumSize());
        QVERIFY(!(m_frm->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(m_frm->PnlLevel->isVisible() && !m_frm->PnlMondai->isVisible());
        QCOMPARE(m_frm->BtnLevel2->property("Tag").toInt(), 2);
        QCOMPARE(m_frm->BtnLevel2->text(), QString("準２級"));
    }

    void wholeRunThroughTheControls()
    {
        LogonUserName = "taro";
        Settings.CheckUnderLevel = false;
        createWindow();
        startLevel6();
        QVERIFY(inRun());
        QVERIFY(!menusEnabled());
        QCOMPARE(m_frm->FLevel, QString("6"));
        QCOMPARE(m_frm->LblLevel->text(), QString("６級"));
        QCOMPARE(m_frm->LblMondaiNo->text(), QString("問題 1"));
        for (QLabel* grown : {m_frm->LblMondaiNo, m_frm->LblLevel}) // captions are never cut off
            QVERIFY(grown->width() >= grown->fontMetrics().horizontalAdvance(grown->text()));
        QCOMPARE(m_frm->LblKanzi->text(), QString("語"));
        QCOMPARE(m_frm->GpBoxBusyuMei->title(), QString("[入力（ひらがな）]"));
        QCOMPARE(m_frm->BtnNext->text(), QString("正解をみる（&N）"));
        QCOMPARE(buttonColour(m_frm->BtnNext), clGreen);
        QVERIFY(!m_frm->ImgBusyus[1]->pixmap().isNull());

        answer(2, "gonbenn");
        QVERIFY(m_frm->EdtBusyuMei->hasFocus()); // a radio button hands the focus on
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("ごんべん"));
        pressNext();
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
        QCOMPARE(m_frm->FRun.SeikaiCount(), 1);
        QCOMPARE(m_frm->GpBoxBusyu->title(), QString("[正解は]"));
        QCOMPARE(m_frm->BtnNext->text(), QString("次の問題（&N）"));
        QCOMPARE(buttonColour(m_frm->BtnNext), clBlue);
        QVERIFY(m_frm->LblBusyuIti->isVisible());
        QCOMPARE(m_frm->LblBusyuIti->text(), QString("へん"));
        QVERIFY(!m_frm->ImgBusyuIti->pixmap().isNull());

        pressNext();
        QCOMPARE(m_frm->LblMondaiNo->text(), QString("問題 2"));
        QCOMPARE(m_frm->LblKanzi->text(), QString("休"));
        QVERIFY(!m_frm->LblSeigo->isVisible() && !m_frm->LblBusyuIti->isVisible());
        QVERIFY(m_frm->EdtBusyuMei->text().isEmpty());
        QVERIFY(!m_frm->RdBtnBusyus[2]->isChecked());
        answer(1, "ninnbenn");
        pressNext();
        QCOMPARE(m_frm->FRun.SeikaiCount(), 2);

        pressNext();
        QCOMPARE(m_frm->LblKanzi->text(), QString("字"));
        QVERIFY(m_frm->RdBtnBusyus[1]->isVisible() && !m_frm->RdBtnBusyus[2]->isVisible());
        QVERIFY(m_frm->RdBtnBusyus[3]->isVisible() && !m_frm->ImgBusyus[4]->isVisible());
        answer(1, "kanmuri");
        pressNext();
        QCOMPARE(m_frm->FRun.SeikaiCount(), 2);
        QCOMPARE(m_frm->LblBusyuIti->text(), QString("かんむり"));
        QCOMPARE(m_frm->BtnNext->text(), QString("正解率（&N）"));
        QCOMPARE(buttonColour(m_frm->BtnNext), clRed);
        QVERIFY(m_added.isEmpty());

        pressNext();
        QCOMPARE(m_frm->PnlMondai->caption(), QString("2 / 3"));
        QCOMPARE(m_frm->LblMondaiNo->text(), QString("正解率"));
        QCOMPARE(m_frm->LblBusyu->text(), QString("合格ラインは70％"));
        QCOMPARE(m_frm->LblSeigo->text(), QString("残念"));
        QVERIFY(!m_frm->LblKanzi->isVisible() && !m_frm->GpBoxBusyu->isVisible());
        QCOMPARE(m_frm->BtnNext->text(), QString("新たな問題（&N）"));
        QCOMPARE(buttonColour(m_frm->BtnNext), clMaroon);
        QCOMPARE(m_added, QStringList{"taro,2,3,-,6"});

        pressNext(); // a new set goes on in file order
        QCOMPARE(m_frm->FRun.SeikaiCount(), 0);
        QCOMPARE(m_frm->LblMondaiNo->text(), QString("問題 1"));
        QCOMPARE(m_frm->LblKanzi->text(), QString("持"));
        QVERIFY(m_frm->LblKanzi->isVisible() && m_frm->GpBoxBusyu->isVisible());
        QVERIFY(m_frm->PnlMondai->caption().isEmpty());
        QVERIFY(!menusEnabled());
        QCOMPARE(m_added.size(), 1);
    }

    // Row 語: choices 9, 149, 30, 85; correct 149 (slot 2), name ごんべん.
    void judgingOutcomes_data()
    {
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("seigo");
        QTest::addColumn<QString>("kigo");
        QTest::addColumn<QColor>("markColour");
        QTest::addColumn<QColor>("panelColour");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QColor>("boxColour");
        QTest::addColumn<int>("seikai");
        QTest::newRow("both right") << 2 << "gonbenn" << "正解" << "○" << clLime << clLime
                                    << "ごんべん" << clLime << 1;
        QTest::newRow("radical right, name wrong") << 2 << "gonben " << "間違い" << "×" << clRed
                                                   << clLime << "ごんべん" << clRed << 0;
        QTest::newRow("radical wrong, name right") << 3 << "gonbenn" << "間違い" << "×" << clRed
                                                   << clRed << "ごんべん" << clLime << 0;
        QTest::newRow("both wrong") << 1 << "kuchi" << "間違い" << "×" << clRed << clRed
                                    << "ごんべん" << clRed << 0;
        QTest::newRow("nothing picked") << 0 << "gonbenn" << "間違い" << "×" << clRed << clRed
                                        << "ごんべん" << clLime << 0;
    }
    void judgingOutcomes()
    {
        QFETCH(int, picked);
        QFETCH(QString, keys);
        QFETCH(QString, seigo);
        QFETCH(QString, kigo);
        QFETCH(QColor, markColour);
        QFETCH(QColor, panelColour);
        QFETCH(QString, boxText);
        QFETCH(QColor, boxColour);
        QFETCH(int, seikai);
        createWindow();
        startLevel6();
        answer(picked, keys);
        pressNext();
        QCOMPARE(m_frm->LblSeigo->text(), seigo);
        QCOMPARE(m_frm->LblSeigoKigo->text(), kigo);
        QVERIFY(m_frm->LblSeigo->isVisible() && m_frm->LblSeigoKigo->isVisible());
        QCOMPARE(textColour(m_frm->LblSeigo), markColour);
        QCOMPARE(textColour(m_frm->LblSeigoKigo), markColour);
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(m_frm->PnlRdBtnBacks[c]->isVisible(), c == 2);
        QCOMPARE(m_frm->PnlRdBtnBacks[2]->palette().color(QPalette::Window), panelColour);
        QCOMPARE(m_frm->EdtBusyuMei->text(), boxText);
        QCOMPARE(m_frm->EdtBusyuMei->palette().color(QPalette::Text), boxColour);
        QCOMPARE(m_frm->FRun.SeikaiCount(), seikai);
    }

    // A text of identical questions answered right `right` times.
    void passTest_data()
    {
        QTest::addColumn<int>("kazu");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("right");
        QTest::addColumn<bool>("pass");
        QTest::newRow("7 of 10 at 70") << 10 << 70 << 7 << true;
        QTest::newRow("6 of 10 at 70") << 10 << 70 << 6 << false;
        QTest::newRow("0 of 10 at 0") << 10 << 0 << 0 << true;
        QTest::newRow("9 of 10 at 100") << 10 << 100 << 9 << false;
        QTest::newRow("10 of 10 at 100") << 10 << 100 << 10 << true;
        QTest::newRow("2 of 3 at 70") << 3 << 70 << 2 << false;
        QTest::newRow("3 of 3 at 70") << 3 << 70 << 3 << true;
    }
    void passTest()
    {
        QFETCH(int, kazu);
        QFETCH(int, line);
        QFETCH(int, right);
        QFETCH(bool, pass);
        writeText("mondai/6.dat", "休,9,30,40,64,9\r\n");
        Settings.RandomMondai = true;
        Settings.MondaiKazu = kazu;
        Settings.GokakuLine = line;
        createWindow();
        startLevel6();
        for (int q = 0; q < kazu; ++q) {
            answer(1, q < right ? "ninnbenn" : "x");
            pressNext();
            pressNext();
        }
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::NewSet);
        QCOMPARE(m_frm->PnlMondai->caption(), QString("%1 / %2").arg(right).arg(kazu));
        QCOMPARE(m_frm->LblSeigo->text(), pass ? QString("GOOD") : QString("残念"));
        const QColor c = pass ? clGreen : clFailed;
        QCOMPARE(textColour(m_frm->LblSeigo), c);
        QCOMPARE(m_frm->PnlMondai->captionColour(), c);
        QCOMPARE(textColour(m_frm->LblBusyu), QApplication::palette().color(QPalette::WindowText)); // children keep theirs
        QVERIFY(m_added.isEmpty()); // a guest's results are not handed off
    }

    void handOffNeedsUserAndSwitch_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("under");
        QTest::addColumn<QStringList>("added");
        QTest::newRow("user, mixing with hindo 3") << "hana" << true << true << QStringList{"hana,0,1,3,6"};
        QTest::newRow("saving off") << "hana" << false << false << QStringList{};
        QTest::newRow("guest") << "" << true << false << QStringList{};
    }
    void handOffNeedsUserAndSwitch()
    {
        QFETCH(QString, user);
        QFETCH(bool, save);
        QFETCH(bool, under);
        QFETCH(QStringList, added);
        LogonUserName = user;
        Settings.CheckSeisekiSave = save;
        Settings.CheckUnderLevel = under;
        Settings.UnderLevelHindo = 3;
        Settings.MondaiKazu = 1;
        createWindow();
        startLevel6();
        QCOMPARE(m_frm->BtnNext->text(), QString("正解をみる（&N）"));
        pressNext();
        QCOMPARE(m_frm->BtnNext->text(), QString("正解率（&N）")); // one question: score next
        pressNext();
        QCOMPARE(m_added, added);
    }

    void fileOrderSetRunsOutAfterFive()
    {
        LogonUserName = "taro";
        Settings.MondaiKazu = 10;
        createWindow();
        startLevel6();
        for (int q = 1; q <= 5; ++q) {
            QCOMPARE(m_frm->LblMondaiNo->text(), QString("問題 %1").arg(q));
            pressNext();
            QCOMPARE(m_frm->BtnNext->text(), QString("次の問題（&N）"));
            if (q < 5)
                pressNext();
        }
        QVERIFY(m_boxes->shown.isEmpty());
        pressNext();
        QCOMPARE(m_boxes->texts(), QStringList{"問題をすべて出題しました。出題を終わります。"});
        QCOMPARE(m_boxes->shown[0].kind, MsgKind::Plain);
        QVERIFY(!inRun() && m_frm->LblLevelChoice->isVisible());
        QVERIFY(menusEnabled());
        QVERIFY(m_added.isEmpty());
        QVERIFY(m_frm->PnlMondai->caption().isEmpty());
    }

    void escapeLeavesTheRun()
    {
        LogonUserName = "taro";
        createWindow();
        startLevel6();
        answer(2, "gonbenn");
        pressNext();
        QTest::keyClick(m_frm.get(), Qt::Key_Escape);
        QTRY_VERIFY(!inRun()); // a key shortcut clicks the button a moment later
        QVERIFY(menusEnabled());
        QVERIFY(m_added.isEmpty());
        QCOMPARE(m_frm->FRun.SeikaiCount(), 1); // kept until the next level button
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::NextMondai);
        // Esc at the level choice does nothing.
        QTest::keyClick(m_frm.get(), Qt::Key_Escape);
        QTest::qWait(300);
        QVERIFY(m_frm->PnlLevel->isVisible() && !m_frm->PnlMondai->isVisible());
    }

    void resultsItemKeepsItsStateDuringARun()
    {
        LogonUserName = "taro";
        createWindow();
        QVERIFY(m_frm->MnuFileSeisekiOpen->isEnabled());
        startLevel6();
        QVERIFY(m_frm->MnuFileSeisekiOpen->isEnabled());
        QVERIFY(!m_frm->MnuSetup->menuAction()->isEnabled());
        QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
        QVERIFY(m_frm->MnuSetup->menuAction()->isEnabled() && m_frm->MnuLogOnOff->isEnabled());
    }

    void missingProblemFileBackToLevelChoice()
    {
        createWindow();
        QTest::mouseClick(m_frm->BtnLevel5, Qt::LeftButton);
        QCOMPARE(m_boxes->texts(), QStringList{"問題データのファイルが見つかりません"});
        QCOMPARE(m_boxes->shown[0].kind, MsgKind::Warning);
        QCOMPARE(m_setupPages, QList<int>{2});
        QVERIFY(!inRun() && menusEnabled());
    }

    void shortProblemLineBackToLevelChoice()
    {
        writeText("mondai/6.dat", "語,9,149,30,85\r\n");
        createWindow();
        startLevel6();
        QCOMPARE(m_boxes->texts(), QStringList{"問題データのファイルが見つかりません"});
        QVERIFY(!inRun() && menusEnabled());
    }

    void missingRadicalPictureStaysAnswerable()
    {
        QFile::remove(path("busyu/149.jpg"));
        QFile::remove(path("busyu/30.jpg"));
        createWindow();
        startLevel6();
        QCOMPARE(m_boxes->texts(), QStringList{"部首の画像が見つかりません。問題の表示を中止します。"});
        QCOMPARE(m_setupPages, QList<int>{2});
        QVERIFY(m_frm->RdBtnBusyus[2]->isVisible());
        QVERIFY(m_frm->ImgBusyus[2]->pixmap().isNull());
        QVERIFY(!m_frm->ImgBusyus[4]->pixmap().isNull());
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::Judge);
        answer(2, "gonbenn");
        pressNext();
        QCOMPARE(m_frm->FRun.SeikaiCount(), 1);
    }

    void missingPositionPictureCountsOnce()
    {
        QFile::remove(path("busyu/iti1.jpg"));
        createWindow();
        startLevel6();
        answer(2, "gonbenn");
        pressNext();
        QCOMPARE(m_boxes->shown.size(), 1);
        QCOMPARE(m_boxes->shown[0].kind, MsgKind::Error);
        QVERIFY(m_boxes->shown[0].text.contains("iti1.jpg"));
        QCOMPARE(m_frm->FRun.SeikaiCount(), 1);
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
        QCOMPARE(m_frm->BtnNext->text(), QString("次の問題（&N）"));
        pressNext(); // the next question, not the same one judged again
        QCOMPARE(m_frm->LblKanzi->text(), QString("休"));
        QCOMPARE(m_frm->FRun.SeikaiCount(), 1);
    }

    void correctFieldProblemsNeverStopTheRun_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("markedSlot");
        QTest::newRow("not a number") << "語,9,x,30,85,x" << "" << 0;
        QTest::newRow("outside the table") << "語,9,300,30,85,300" << "" << 2;
        QTest::newRow("no line in the table") << "語,9,150,30,85,150" << "" << 2;
        QTest::newRow("matches no choice") << "語,9,30,40,85,149" << "gonbenn" << 0;
    }
    void correctFieldProblemsNeverStopTheRun()
    {
        QFETCH(QString, line);
        QFETCH(QString, keys);
        QFETCH(int, markedSlot);
        writeText("mondai/6.dat", line + "\r\n休,9,30,40,64,9\r\n");
        writeJpeg("busyu/300.jpg", Qt::gray);
        writeJpeg("busyu/150.jpg", Qt::gray);
        writeJpeg("busyu/x.jpg", Qt::gray);
        createWindow();
        startLevel6();
        answer(2, keys);
        pressNext();
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(m_frm->PnlRdBtnBacks[c]->isVisible(), c == markedSlot);
        QVERIFY(m_frm->FRun.SeikaiCount() <= 1);
        const int counted = m_frm->FRun.SeikaiCount();
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::NextMondai);
        pressNext();
        QCOMPARE(m_frm->LblKanzi->text(), QString("休"));
        QCOMPARE(m_frm->FRun.SeikaiCount(), counted);
    }

    void tablesNeverLoadedRefuseToStart()
    {
        QFile::rename(path("busyu/busyu.dat"), path("busyu/saved.dat"));
        createWindow();
        QCOMPARE(m_boxes->texts().first(), QString("部首ファイルが見つかりません"));
        QCOMPARE(m_boxes->shown.last().kind, MsgKind::Error); // the second attempt failed
        QCOMPARE(m_frm->windowTitle(), QString("ほたる君 ver.2     ようこそ ゲスト さん"));
        m_boxes->clear();
        startLevel6();
        QCOMPARE(m_boxes->texts(), QStringList{"部首ファイルが読み込まれていないため出題できません。"
                                               "環境設定で部首ファイルの場所を確かめてください。"});
        QVERIFY(!inRun());
        // Once the file is there, the next level button loads the tables.
        QFile::rename(path("busyu/saved.dat"), path("busyu/busyu.dat"));
        startLevel6();
        QVERIFY(inRun());
        QCOMPARE(BusyuName(149), QString("ごんべん"));
    }

    void romajiOnTheRealBox_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("box");
        QTest::newRow("sanzui") << "sanzui" << "さんずい";
        QTest::newRow("kyakka") << "kyakka" << "きゃっか";
        QTest::newRow("backspace in pending") << "sh\b\bchi" << "ち";
        QTest::newRow("backspace after kana") << "kaki\bku" << "かく";
        QTest::newRow("long mark") << "ra-" << "らー";
    }
    void romajiOnTheRealBox()
    {
        QFETCH(QString, keys);
        QFETCH(QString, box);
        createWindow();
        startLevel6();
        for (QChar k : keys) {
            if (k == u'\b')
                QTest::keyClick(m_frm->EdtBusyuMei, Qt::Key_Backspace);
            else
                QTest::keyClicks(m_frm->EdtBusyuMei, QString(k));
        }
        QCOMPARE(m_frm->EdtBusyuMei->text(), box);
    }

    void inputMethodTextPassesThrough()
    {
        createWindow();
        startLevel6();
        QInputMethodEvent commit;
        commit.setCommitString("ごんべん");
        QApplication::sendEvent(m_frm->EdtBusyuMei, &commit);
        QInputMethodEvent latin;
        latin.setCommitString("ka");
        QApplication::sendEvent(m_frm->EdtBusyuMei, &latin);
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("ごんべんka"));
    }

    void pendingNIsFinishedBeforeJudging()
    {
        writeText("busyu/busyu.dat", "149,ごんべん+げん\r\n");
        createWindow();
        startLevel6();
        answer(2, "gen");
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("げn"));
        QTest::keyClick(m_frm.get(), Qt::Key_N, Qt::AltModifier); // Alt+N presses BtnNext
        QTRY_VERIFY(m_frm->LblSeigo->isVisible());
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("げん"));
    }

    void captionFollowsLogon_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("guest") << "" << "" << "ほたる君 ver.2     ようこそ ゲスト さん";
        QTest::newRow("full name") << "yamada" << "山田" << "ほたる君 ver.2     ようこそ 山田 さん";
        QTest::newRow("user name") << "yamada" << "" << "ほたる君 ver.2     ようこそ yamada さん";
    }
    void captionFollowsLogon()
    {
        QFETCH(QString, user);
        QFETCH(QString, fullName);
        QFETCH(QString, caption);
        LogonUserName = user;
        Settings.FullName = fullName;
        createWindow();
        QCOMPARE(m_frm->windowTitle(), caption);
        QCOMPARE(m_frm->MnuFileSeisekiOpen->isEnabled(), !user.isEmpty());
        QCOMPARE(m_frm->MnuLogOnOff->text(), user.isEmpty() ? QString("ログオン(&L)") : QString("ログオフ(&L)"));
        QCOMPARE(m_frm->MnuLogOnOff->data().toInt(), user.isEmpty() ? 0 : 1);
    }

    void logOnFromTheMenu()
    {
        // hana's own settings file, read after the logon.
        SetProgramFolderForTesting(path(""));
        writeText("hanahotaru.ini", "[IniFile]\r\nLoadIniFile=1\r\n[Option]\r\nFullName=花子\r\n"
                                    "KanziFontName=IPAGothic\r\n");
        createWindow();
        bool accept = false;
        seams().runLogonDialog = [&](QWidget* parent) {
            if (parent != m_frm.get())
                qFatal("logon dialog without its owner");
            if (accept)
                LogonUserName = "hana";
            return accept;
        };
        m_frm->MnuLogOnOff->trigger();
        QVERIFY(Settings.FullName.isEmpty());
        QCOMPARE(m_frm->MnuLogOnOff->data().toInt(), 0);
        accept = true;
        m_frm->MnuLogOnOff->trigger();
        QCOMPARE(m_frm->LblKanzi->font().family(), QString("IPAGothic"));
        QCOMPARE(m_frm->windowTitle(), QString("ほたる君 ver.2     ようこそ 花子 さん"));
        QCOMPARE(m_frm->MnuLogOnOff->text(), QString("ログオフ(&L)"));
        QVERIFY(m_frm->MnuFileSeisekiOpen->isEnabled());
    }

    void resultsWindowAndLogOff()
    {
        LogonUserName = "taro";
        LogonPassword = "pw";
        Settings.FullName = "太郎";
        int created = 0;
        seams().createSeisekiWindow = [&](QWidget* parent) {
            ++created;
            auto* w = new QWidget(parent, Qt::Window);
            w->setObjectName("FrmSeiseki");
            return w;
        };
        createWindow();
        m_frm->MnuFileSeisekiOpen->trigger();
        QPointer<QWidget> first = m_frm->FrmSeiseki;
        QVERIFY(first && first->isVisible() && SeisekiOpen);
        first->hide();
        m_frm->MnuFileSeisekiOpen->trigger(); // brought back, not a second window
        QCOMPARE(created, 1);
        QVERIFY(first->isVisible());

        m_boxes->answer(MsgAnswer::Cancel);
        m_frm->MnuLogOnOff->trigger();
        QCOMPARE(m_boxes->shown.last().text, QString("ログオフしますか"));
        QCOMPARE(m_boxes->shown.last().buttons, MsgButtons::OkCancel);
        QCOMPARE(LogonUserName, QString("taro"));
        QVERIFY(first);

        first->hide(); // closed without being disposed of
        SeisekiOpen = false;
        m_frm->MnuLogOnOff->trigger(); // OK this time
        QVERIFY(LogonUserName.isEmpty() && LogonPassword.isEmpty() && Settings.FullName.isEmpty());
        QVERIFY(!first);
        QVERIFY(!SeisekiOpen);
        QCOMPARE(m_frm->windowTitle(), QString("ほたる君 ver.2     ようこそ ゲスト さん"));
        QVERIFY(!m_frm->MnuFileSeisekiOpen->isEnabled());
    }

    void settingsHelpVersionAndSeams()
    {
        int helps = 0;
        seams().showHelp = [&] { ++helps; };
        createWindow();
        m_frm->MnuSetupUser->trigger();
        m_frm->MnuSetupEnv->trigger();
        m_frm->MnuSetupOption->trigger();
        QCOMPARE(m_setupPages, (QList<int>{1, 2, 0}));
        QCOMPARE(m_frm->FSetupFlag, 0);
        m_frm->MnuHelpHelp->trigger();
        QCOMPARE(helps, 1);
        m_frm->MnuHelpVersion->trigger();
        QCOMPARE(m_boxes->texts(), QStringList{"ほたる君 ver.2.0"});
        QCOMPARE(m_boxes->shown[0].kind, MsgKind::Plain);

        Settings.KanziFontName = "IPAGothic";
        seams().kanziFontChanged();
        QCOMPARE(m_frm->LblKanzi->font().family(), QString("IPAGothic"));
        LogonUserName = "jiro";
        seams().updateMainCaption();
        QCOMPARE(m_frm->windowTitle(), QString("ほたる君 ver.2     ようこそ jiro さん"));
    }

    void menuTextsAndAccelerators()
    {
        createWindow();
        QStringList bar;
        for (QAction* a : m_frm->menuBar()->actions())
            bar.append(a->text());
        QCOMPARE(bar, (QStringList{"ファイル(&F)", "設定(&S)", "ログオン(&L)", "ヘルプ(&H)"}));
        QStringList file;
        for (QAction* a : m_frm->MnuFile->actions())
            file.append(a->isSeparator() ? "-" : a->text());
        QCOMPARE(file, (QStringList{"成績を開く(&O)", "-", "終了(&X)"}));
        QStringList help;
        for (QAction* a : m_frm->MnuHelp->actions())
            help.append(a->isSeparator() ? "-" : a->text());
        QCOMPARE(help, (QStringList{"ヘルプ(&H)", "-", "バージョン情報(&V)"}));
        QCOMPARE(m_frm->MnuSetupOption->text(), QString("オプション(&O)"));
        QCOMPARE(m_frm->MnuSetupUser->text(), QString("ユーザー設定(&U)"));
        QCOMPARE(m_frm->MnuSetupEnv->text(), QString("環境設定(&E)"));
        m_frm->MnuFileEnd->trigger();
        QVERIFY(!m_frm->isVisible());
    }
};

QTEST_MAIN(TstFrmMain)
#include "tst_frmmain.moc"
