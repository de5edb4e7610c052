// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven through its real controls: a whole run, judging,
// the score screen, the end of a file-order set, leaving a run, failures,
// the menus and the caption. Data files are made in a temporary folder.
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/QtMessageBoxes.h"
#include "common/AppEvents.h"
#include "common/TextFile.h"
#include "learning/LearningTexts.h"
#include "quiz/BusyuTable.h"
#include "quiz/MondaiSet.h"
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/TCaptionPanel.h"
#include "quiz/TFrmMain.h"
#include "quiz/TMissedList.h"
#include "quiz/StruckName.h"
#include "settings/Settings.h"
#include "support/RealMessageBox.h"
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
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Expected colours, compared exactly. Two reds are kept apart: clRed marks a wrong answer and the
// button that leads to the score, while clFailed is the colour of a score below the pass line.
// clGreen also serves twice, on the button while a question waits to be judged and on a passed
// score; clLime is for a right answer.
const QColor clLime(0, 255, 0), clGreen(0, 128, 0), clRed(255, 0, 0), clBlue(0, 0, 255),
    clMaroon(128, 0, 0), clFailed(255, 69, 0);

// Five questions; the correct radical is always in slot 1 except for 語 (slot 2).
const char* const kSixDat = "語,9,149,30,85,149\r\n"
                            "休,9,30,40,64,9\r\n"
                            "字,40,,9,,40\r\n"
                            "持,64,9,30,,64\r\n"
                            "海,85,30,9,40,85\r\n";

// Reads the colour a label is told to use from its palette, not from drawn pixels, so the result
// does not depend on font smoothing.
QColor textColour(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

// The columns of a picture that hold a pixel near `colour`.
QList<int> columnsOf(const QImage& image, const QColor& colour)
{
    QList<int> columns;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor p = image.pixelColor(x, y);
            if (qAbs(p.red() - colour.red()) < 40 && qAbs(p.green() - colour.green()) < 40
                && qAbs(p.blue() - colour.blue()) < 40) {
                columns.append(x);
                break;
            }
        }
    return columns;
}

const QColor clMarkYellow(255, 230, 80), clBlack(0, 0, 0);

// A push button draws its text in the ButtonText role, so textColour, which reads WindowText,
// would give another colour for it.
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
    bool m_goalReachedBySet = false; // playSetOfOneKanji's set reaches the goal of the day

    QString path(const QString& rel) const { return m_dir->filePath(rel); }

    // Replaces the whole file, so a test can overwrite what init wrote. The text is stored as
    // CP932, which means it may hold just the characters that encoding has. A failed QVERIFY
    // leaves this helper alone: the failure is recorded, but the calling test goes on.
    void writeText(const QString& rel, const QString& text)
    {
        QFile f(path(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EncodeFileText(text, TextEncoding::Cp932));
    }

    // Makes a picture of 46 by 46 pixels, the size of the picture labels in the window. JPEG does
    // not keep colours exactly, so tests ask whether a picture was loaded and do not compare its
    // pixels with the colour given here.
    void writeJpeg(const QString& rel, const QColor& colour)
    {
        QImage img(46, 46, QImage::Format_RGB32);
        img.fill(colour);
        QVERIFY(img.save(path(rel), "JPG"));
    }

    void createWindow()
    {
        m_frm = std::make_unique<TFrmMain>();
        // Each hand-off becomes one string, so a test can compare count and content in one go.
        // Hindo and Level go into a single arg call, which fills the last two places together. The
        // sender is the window, so the connection ends when cleanup destroys it.
        connect(m_frm.get(), &TFrmMain::SeisekiHandedOff, this, [this](const TSeisekiHandOff& h) {
            m_added.append(QString("%1,%2,%3,%4,%5").arg(h.User).arg(h.SeikaiCount).arg(h.MondaiKazu).arg(h.Hindo, h.Level));
        });
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
        // Being exposed is not enough for the keyboard tests: press sends keys to the window that
        // has the focus, and there is none until a window is active.
        m_frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
    }

    void startLevel6() { QTest::mouseClick(m_frm->BtnLevel6, Qt::LeftButton); }
    // The same button judges, goes on, shows the score and starts a new set, depending on the
    // step. A question therefore takes two presses. In a set of three, presses 1, 3 and 5 judge, 2
    // and 4 go on, the sixth shows the score and a seventh starts the next set.
    void pressNext() { QTest::mouseClick(m_frm->BtnNext, Qt::LeftButton); }

    // Picks a slot and types the name, without judging. Slot 0 leaves the radio buttons untouched.
    // The keys go straight to the name box wherever the focus is; tests about focus use press
    // instead.
    void answer(int slot, const QString& keys)
    {
        if (slot)
            QTest::mouseClick(m_frm->RdBtnBusyus[slot], Qt::LeftButton);
        QTest::keyClicks(m_frm->EdtBusyuMei, keys);
    }

    // Keys as the keyboard sends them, to a window (the one that has the
    // focus unless given) and from there to its focused control: "\n" is
    // Enter, "\t" Tab, "^" Shift+Tab, "v" the down arrow; every other
    // character is its own key ("\b" Backspace).
    void press(const QString& keys, QWindow* to = nullptr)
    {
        for (QChar k : keys) {
            // Looked up again for each key, because a key may open or close a window and so move
            // the focus. When `to` is given, the keys keep going to that window even if another
            // one is in front.
            QWindow* w = to ? to : QGuiApplication::focusWindow();
            QVERIFY(w);
            if (k == u'\n')
                QTest::keyClick(w, Qt::Key_Return);
            else if (k == u'\t')
                QTest::keyClick(w, Qt::Key_Tab);
            else if (k == u'^')
                QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier);
            else if (k == u'v')
                QTest::keyClick(w, Qt::Key_Down);
            else if (k == u'\b')
                QTest::keyClick(w, Qt::Key_Backspace);
            else
                QTest::keyClick(w, k.toLatin1());
        }
    }

    // The control that has the keyboard focus when the main window is active.
    QWidget* focus() const { return m_frm->focusWidget(); }

    // The slot of the question on show that holds radical `busyu`: a
    // question asked again shows its choices in a new order.
    QString slotShowing(const QString& busyu) const
    {
        const TMondaiRow& row = m_frm->FRun.MondaiSet().at(m_frm->FRun.MondaiIndex());
        for (int c = 1; c <= 4; ++c)
            if (row[c] == busyu)
                return QString::number(c);
        return "0";
    }

    // A set of `kazu` questions drawn from 休 alone, the first `right` of
    // them answered right, up to its score.
    void playSetOfOneKanji(int kazu, int right)
    {
        writeText("mondai/6.dat", "休,9,30,40,64,9\r\n");
        Settings.RandomMondai = true;
        Settings.MondaiKazu = kazu;
        createWindow();
        // The goal of the day, when asked for, is reached by this set.
        if (m_goalReachedBySet)
            m_frm->FDailyProgress = [this] {
                return TDailyProgress{m_frm->FRun.Step() == TMondaiStep::NewSet ? 1 : 0, 1, 0};
            };
        startLevel6();
        for (int q = 0; q < kazu; ++q) {
            answer(slotShowing("9").toInt(), q < right ? "ninnbenn" : "x");
            pressNext();
            pressNext();
        }
    }

    // Uses the slot numbers of answer, with 0 for nothing picked, so a result can be compared
    // directly with the slot a test picked.
    int checkedSlot() const
    {
        for (int c = 1; c <= 4; ++c)
            if (m_frm->RdBtnBusyus[c]->isChecked())
                return c;
        return 0;
    }

    // The missed list as text: one line per row, its cells joined by "|",
    // a struck-through cell between "~".
    QStringList missedRows() const
    {
        QStringList rows;
        const TMissedList* list = m_frm->StGrdMissed;
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < TMissedList::ColumnCount; ++c) {
                // Every cell needs an item, an empty one included, since the item is used without
                // a null check. Strike-out is read from the item's font, which is how the list
                // shows the wrong half of an answer.
                const QTableWidgetItem* it = list->item(r, c);
                cells << (it->font().strikeOut() ? "~" + it->text() + "~" : it->text());
            }
            rows << cells.join('|');
        }
        return rows;
    }

    // Both panels are tested, so a window showing the two at once does not count as a run.
    // isVisible is also false for a panel whose window is hidden. The negation alone does not
    // prove that the level choice is on show; tests that care check for it separately.
    bool inRun() const { return m_frm->PnlMondai->isVisible() && !m_frm->PnlLevel->isVisible(); }
    // True when both entries are enabled. Its negation is satisfied by one disabled entry, so it
    // says less than it seems to.
    bool menusEnabled() const { return m_frm->MnuSetup->isEnabled() && m_frm->MnuLogOnOff->isEnabled(); }

private slots:
    void init()
    {
        ResetProgramState();
        ClearBusyuTables();
        m_goalReachedBySet = false;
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
        connect(&AppEvents(), &TAppEvents::SetupRequested, this,
                [this](SetupPage page) { m_setupPages.append(int(page)); });
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
    }

    // Called after a failed test as well. The window goes first, while the message boxes and the
    // folder it may still use exist.
    void cleanup()
    {
        m_frm.reset();
        m_boxes.reset();
        m_dir.reset();
    }

    // Positions are relative to each control's parent, and the names are object names. A control
    // without text of its own is listed with a font size too: ImgBusyuIti has the 107 of
    // PnlMondai, and ImgBusyu3 the 20 of GpBoxBusyu.
    void layoutAtCreation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("pixels");
        // A caption may take a smaller font where the installed face is wider.
        QTest::addColumn<bool>("mayShrink");
        QTest::newRow("LblLevelChoice") << "LblLevelChoice" << QRect(90, 33, 564, 40) << 40 << true;
        QTest::newRow("PnlLevel") << "PnlLevel" << QRect(122, 118, 500, 300) << 20 << false;
        QTest::newRow("BtnLevel6") << "BtnLevel6" << QRect(55, 30, 160, 60) << 20 << false;
        QTest::newRow("BtnLevel1") << "BtnLevel1" << QRect(285, 210, 160, 60) << 20 << false;
        QTest::newRow("PnlMondai") << "PnlMondai" << QRect(0, 0, 744, 501) << 107 << false;
        QTest::newRow("LblLevel") << "LblLevel" << QRect(44, 16, 40, 40) << 40 << false;
        QTest::newRow("LblBusyu") << "LblBusyu" << QRect(240, 40, 194, 33) << 33 << true;
        QTest::newRow("LblBusyuMei") << "LblBusyuMei" << QRect(460, 40, 231, 33) << 33 << true;
        QTest::newRow("LblMondaiNo") << "LblMondaiNo" << QRect(52, 90, 80, 40) << 40 << false;
        QTest::newRow("LblKanzi") << "LblKanzi" << QRect(40, 155, 160, 161) << 160 << false;
        QTest::newRow("GpBoxBusyu") << "GpBoxBusyu" << QRect(250, 90, 155, 280) << 20 << false;
        QTest::newRow("ImgBusyu3") << "ImgBusyu3" << QRect(64, 152, 46, 46) << 20 << false;
        QTest::newRow("PnlRdBtnBack4") << "PnlRdBtnBack4" << QRect(16, 212, 30, 30) << 20 << false;
        QTest::newRow("RdBtnBusyu2") << "RdBtnBusyu2" << QRect(24, 108, 14, 14) << 20 << false;
        QTest::newRow("GpBoxBusyuMei") << "GpBoxBusyuMei" << QRect(470, 90, 250, 80) << 20 << false;
        QTest::newRow("EdtBusyuMei") << "EdtBusyuMei" << QRect(16, 32, 225, 35) << 27 << false;
        QTest::newRow("LblBusyuIti") << "LblBusyuIti" << QRect(600, 189, 54, 27) << 27 << false;
        QTest::newRow("ImgBusyuIti") << "ImgBusyuIti" << QRect(665, 180, 46, 46) << 107 << false;
        QTest::newRow("LblSeigo") << "LblSeigo" << QRect(520, 275, 120, 40) << 40 << false;
        QTest::newRow("LblSeigoKigo") << "LblSeigoKigo" << QRect(500, 325, 160, 161) << 160 << false;
        QTest::newRow("BtnNext") << "BtnNext" << QRect(136, 405, 265, 60) << 33 << false;
        QTest::newRow("BtnEnd") << "BtnEnd" << QRect(40, 415, 50, 50) << 20 << false;
    }
    void layoutAtCreation()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(int, pixels);
        QFETCH(bool, mayShrink);
        createWindow();
        // Searches all descendants by object name, so renaming an object fails here even if its
        // layout is unchanged.
        auto* w = m_frm->findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), geometry);
        // A caption may shrink to three quarters at most, in whole pixels: a size of 40 may go
        // down to 30, and a size of 33 down to 24 (99 / 4).
        if (mayShrink)
            QVERIFY(w->font().pixelSize() <= pixels && w->font().pixelSize() >= pixels * 3 / 4);
        else
            QCOMPARE(w->font().pixelSize(), pixels);
        // A label's whole text is seen.
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty())
            QVERIFY(l->fontMetrics().horizontalAdvance(l->text()) <= l->width());
        QCOMPARE(m_frm->centralWidget()->size(), QSize(744, 501));
        // Equal minimum and maximum mean the window cannot be resized, which the fixed positions
        // above depend on.
        QCOMPARE(m_frm->minimumSize(), m_frm->maximumSize());
        QVERIFY(!(m_frm->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(m_frm->PnlLevel->isVisible() && !m_frm->PnlMondai->isVisible());
        // The tag is the level's number in the program and not the grade on the button: tag 2
        // stands on the button for 準２級.
        QCOMPARE(m_frm->BtnLevel2->property("Tag").toInt(), 2);
        QCOMPARE(m_frm->BtnLevel2->text(), QString("準２級"));
    }

    void wholeRunThroughTheControls()
    {
        LogonUserName = "taro";
        // With mixing off, the hand-off carries "-" in place of a frequency; the string expected
        // at the end of this set relies on it.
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
        // The button's colour goes with its next action: green to judge, blue for the next
        // question, red for the score and maroon for a new set. The test checks text and colour
        // together at each of these stages.
        QCOMPARE(buttonColour(m_frm->BtnNext), clGreen);
        QVERIFY(!m_frm->ImgBusyus[1]->pixmap().isNull());

        // The doubled n finishes the last ん at once. With a single n the box would still show a
        // Latin letter until the answer is judged.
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
        // Slot 2 was picked for 語, so this shows that a pick does not carry over to the next
        // question.
        QVERIFY(!m_frm->RdBtnBusyus[2]->isChecked());
        answer(1, "ninnbenn");
        pressNext();
        QCOMPARE(m_frm->FRun.SeikaiCount(), 2);

        pressNext();
        QCOMPARE(m_frm->LblKanzi->text(), QString("字"));
        // The row for 字 has choices in fields 1 and 3 and leaves 2 and 4 empty; an empty choice
        // hides its radio button and picture.
        QVERIFY(m_frm->RdBtnBusyus[1]->isVisible() && !m_frm->RdBtnBusyus[2]->isVisible());
        QVERIFY(m_frm->RdBtnBusyus[3]->isVisible() && !m_frm->ImgBusyus[4]->isVisible());
        // Slot 1 is the right radical, but its name is うかんむり, so the answer counts as wrong. The
        // count stays at 2, which makes 2 of 3 (about 67 percent), below the line of 70.
        answer(1, "kanmuri");
        pressNext();
        QCOMPARE(m_frm->FRun.SeikaiCount(), 2);
        QCOMPARE(m_frm->LblBusyuIti->text(), QString("かんむり"));
        QCOMPARE(m_frm->BtnNext->text(), QString("正解率（&N）"));
        QCOMPARE(buttonColour(m_frm->BtnNext), clRed);
        // Judging the last question hands nothing off; the result goes out with the press that
        // shows the score.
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
        // The score is drawn as the panel's caption, so the caption has to be emptied or it would
        // stand behind the new questions.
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
        // The name is wrong because its last ん is missing, not because of the blank: judgedInWords
        // has a right name with blanks around it that is accepted.
        QTest::newRow("radical right, name wrong") << 2 << "gonbe " << "間違い" << "×" << clRed
                                                   << clLime << "ごんべん" << clRed << 0;
        QTest::newRow("radical wrong, name right") << 3 << "gonbenn" << "間違い" << "×" << clRed
                                                   << clRed << "ごんべん" << clLime << 0;
        QTest::newRow("both wrong") << 1 << "kuchi" << "間違い" << "×" << clRed << clRed
                                    << "ごんべん" << clRed << 0;
        // No pick counts as a wrong radical, so the panel is red, while the name is still judged
        // on its own and shown in lime.
        QTest::newRow("nothing picked") << 0 << "gonbenn" << "間違い" << "×" << clRed << clRed
                                        << "ごんべん" << clLime << 0;
    }
    // The two halves are coloured separately: the panel behind the right slot tells whether the
    // radical was picked correctly, the text in the name box whether the name was. The mark and
    // its word are lime just when both are right, and then the count goes up.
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
        // The panel stands behind the right slot, 2, whichever slot was picked; a wrong pick gets
        // no panel of its own.
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(m_frm->PnlRdBtnBacks[c]->isVisible(), c == 2);
        QCOMPARE(m_frm->PnlRdBtnBacks[2]->palette().color(QPalette::Window), panelColour);
        // Judging replaces the typed text with the right name, so after "kuchi" the box holds
        // ごんべん.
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
        Settings.GokakuLine = line;
        playSetOfOneKanji(kazu, right);
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::NewSet);
        QCOMPARE(m_frm->PnlMondai->caption(), QString("%1 / %2").arg(right).arg(kazu));
        QCOMPARE(m_frm->LblSeigo->text(), pass ? QString("GOOD") : QString("残念"));
        const QColor c = pass ? clGreen : clFailed;
        QCOMPARE(textColour(m_frm->LblSeigo), c);
        QCOMPARE(m_frm->PnlMondai->captionColour(), c);
        QCOMPARE(textColour(m_frm->LblBusyu), QApplication::palette().color(QPalette::WindowText)); // children keep theirs
        QVERIFY(m_added.isEmpty()); // a guest's results are not handed off
    }

    // The score screen: GOOD or 残念 never lies over the score, whatever its
    // width; with missed questions listed, the list shows six rows whole,
    // and neither the score nor GOOD nor the review's note lies over it.
    void scoreScreenKeepsItsPartsApart_data()
    {
        QTest::addColumn<int>("kazu");
        QTest::addColumn<int>("right");
        QTest::newRow("10 / 10") << 10 << 10;
        QTest::newRow("1 / 1") << 1 << 1;
        QTest::newRow("100 / 100") << 100 << 100;
        QTest::newRow("3 / 10, seven listed") << 10 << 3;
        QTest::newRow("88 / 100, twelve listed") << 100 << 88;
    }
    void scoreScreenKeepsItsPartsApart()
    {
        QFETCH(int, kazu);
        QFETCH(int, right);
        m_goalReachedBySet = true;
        playSetOfOneKanji(kazu, right);
        QCOMPARE(m_frm->PnlMondai->caption(), QString("%1 / %2").arg(right).arg(kazu));
        QVERIFY(m_frm->LblGoalPraise->isVisible());
        const QRect praise = m_frm->LblGoalPraise->geometry();
        const QRect score = m_frm->PnlMondai->captionBounds();
        const QRect seigo = m_frm->LblSeigo->geometry();
        const QRect panel = m_frm->PnlMondai->rect();
        QVERIFY(!score.isEmpty());
        QVERIFY2(!seigo.intersects(score), qPrintable(QString("%1,%2 %3x%4 / %5,%6 %7x%8").arg(seigo.x()).arg(seigo.y())
                     .arg(seigo.width()).arg(seigo.height()).arg(score.x()).arg(score.y()).arg(score.width()).arg(score.height())));
        QVERIFY(panel.contains(score) && panel.contains(seigo));
        for (QWidget* w : {static_cast<QWidget*>(m_frm->LblMondaiNo), static_cast<QWidget*>(m_frm->LblBusyu),
                           static_cast<QWidget*>(m_frm->BtnNext)})
            QVERIFY2(!w->geometry().intersects(seigo), qPrintable(w->objectName()));
        QVERIFY(!praise.intersects(score) && !praise.intersects(seigo) && !praise.intersects(m_frm->BtnNext->geometry()));
        QVERIFY(!m_frm->BtnNext->geometry().intersects(score));
        const TMissedList* list = m_frm->StGrdMissed;
        QCOMPARE(list->isVisible(), right < kazu);
        if (right == kazu)
            return;
        QVERIFY(!m_frm->LblReview->geometry().intersects(score));
        for (const QRect& part : {score, seigo, praise, m_frm->LblReview->geometry(), m_frm->BtnNext->geometry(),
                                  m_frm->BtnReview->geometry()})
            QVERIFY2(!part.intersects(list->geometry()), qPrintable(QString("%1,%2 %3x%4 / list bottom %5").arg(part.x()).arg(part.y()).arg(part.width()).arg(part.height()).arg(list->geometry().bottom())));
        QVERIFY(list->rowCount() >= 6);
        for (int row = 0; row < 6; ++row)
            QVERIFY2(list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0))),
                     qPrintable(QString("row %1").arg(row + 1)));
    }

    void handOffNeedsUserAndSwitch_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("under");
        QTest::addColumn<QStringList>("added");
        // The only question is judged without an answer, so 0 of 1 is right. The 3 is the
        // frequency set below; it appears because mixing is on. The level handed off stays 6, the
        // one that was chosen.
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
        // Nothing is picked or typed here. A click on the button judges such a question, although
        // Enter would not.
        pressNext();
        QCOMPARE(m_frm->BtnNext->text(), QString("正解率（&N）")); // one question: score next
        pressNext();
        QCOMPARE(m_added, added);
    }

    void fileOrderSetRunsOutAfterFive()
    {
        LogonUserName = "taro";
        // Ten questions are asked for and the file has five, so the set can never become full.
        Settings.MondaiKazu = 10;
        createWindow();
        startLevel6();
        for (int q = 1; q <= 5; ++q) {
            QCOMPARE(m_frm->LblMondaiNo->text(), QString("問題 %1").arg(q));
            pressNext();
            // On the fifth question, too, the button promises another question and not the score,
            // since five is short of the ten set. The press after it finds the file used up.
            QCOMPARE(m_frm->BtnNext->text(), QString("次の問題（&N）"));
            // Left out for the fifth question, so that the test can make sure no message has come
            // up before the press that runs out of questions.
            if (q < 5)
                pressNext();
        }
        QVERIFY(m_boxes->shown.isEmpty());
        pressNext();
        QCOMPARE(m_boxes->texts(), QStringList{"問題をすべて出題しました。出題を終わります。"});
        QCOMPARE(m_boxes->shown[0].kind, MsgKind::Plain);
        QVERIFY(!inRun() && m_frm->LblLevelChoice->isVisible());
        QVERIFY(menusEnabled());
        // A set that runs out has no score, and so there is nothing to hand off even with a user
        // logged on.
        QVERIFY(m_added.isEmpty());
        QVERIFY(m_frm->PnlMondai->caption().isEmpty());
    }

    // Esc leaves the run once はい answers its question (the scripted box
    // answers with it).
    void escapeLeavesTheRun()
    {
        LogonUserName = "taro";
        createWindow();
        startLevel6();
        answer(2, "gonbenn");
        pressNext();
        // Queued before the key is sent, because the question is answered the moment the run asks
        // it.
        m_boxes->answer(MsgAnswer::Yes);
        QTest::keyClick(m_frm.get(), Qt::Key_Escape);
        QTRY_VERIFY(!inRun()); // a key shortcut clicks the button a moment later
        QCOMPARE(m_boxes->texts(), QStringList{"この問題を終わりますか？（成績は記録されません）"});
        QVERIFY(menusEnabled());
        QVERIFY(m_added.isEmpty());
        QCOMPARE(m_frm->FRun.SeikaiCount(), 1); // kept until the next level button
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::NextMondai);
        // Esc at the level choice does nothing.
        QTest::keyClick(m_frm.get(), Qt::Key_Escape);
        // Nothing is expected to happen, so there is no change to wait for. The pause gives a
        // shortcut time to act, as its click comes a little after the key.
        QTest::qWait(300);
        QVERIFY(m_frm->PnlLevel->isVisible() && !m_frm->PnlMondai->isVisible());
        QCOMPARE(m_boxes->shown.size(), 1);
    }

    // Esc, as a learner clearing the name box presses it: before any
    // question of the set is judged it leaves at once; after one, the real
    // box asks, and its default いいえ (Enter) keeps the set and its count,
    // Esc in the box too; はい (its key Y) leaves. 終 asks as Esc does.
    void escapeAsksOnceAQuestionIsJudged()
    {
        LogonUserName = "taro";
        createWindow();
        startLevel6();
        press("ka");
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!inRun());
        QVERIFY(m_boxes->shown.isEmpty());

        Settings.MondaiOrderNext = 1; // 語, 休 and 字 again, in new orders
        press("\n");
        press(slotShowing("149") + "gonben\n\n");
        press(slotShowing("9") + "ninben\n\n");
        press(slotShowing("9") + "uk");
        QCOMPARE(m_frm->FRun.SeikaiCount(), 2);
        m_boxes.reset();
        QtMessageBoxes real;
        setMessageBoxes(&real);
        const auto escapeAnswered = [this](Qt::Key answerKey, bool viaButton) {
            SeenMessageBox seen;
            QString byDefault;
            WhenMessageBoxShows(
                [&](QMessageBox& box) {
                    const auto close = qScopeGuard([&box] {
                        if (box.isVisible())
                            box.done(0);
                    });
                    byDefault = box.defaultButton()->text();
                    QTest::keyClick(box.windowHandle(), answerKey);
                    QTRY_VERIFY(!box.isVisible());
                },
                &seen);
            // Back from the last box, as the window system gives it back.
            m_frm->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
            if (viaButton)
                QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
            else
                QTest::keyClick(m_frm->windowHandle(), Qt::Key_Escape);
            QTRY_VERIFY(!seen.text.isEmpty());
            QCOMPARE(seen.text, QString("この問題を終わりますか？（成績は記録されません）"));
            QCOMPARE(seen.caption, QString("確認"));
            QCOMPARE(byDefault, QString("いいえ(&N)"));
        };
        escapeAnswered(Qt::Key_Return, false);
        QVERIFY(inRun());
        QCOMPARE(m_frm->FRun.SeikaiCount(), 2);
        QCOMPARE(m_frm->LblKanzi->text(), QString("字"));
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("うk"));
        escapeAnswered(Qt::Key_Escape, false);
        QVERIFY(inRun());
        escapeAnswered(Qt::Key_Return, true);
        QVERIFY(inRun());
        escapeAnswered(Qt::Key_Y, false);
        QTRY_VERIFY(!inRun());
        setMessageBoxes(nullptr);
        QVERIFY(m_added.isEmpty());
        QVERIFY(menusEnabled());
    }

    // One Enter too many on a question with nothing picked and nothing
    // typed does nothing, wherever the focus is; a pick or a name makes
    // Enter judge, and the button, clicked, judges an untouched question.
    void emptyEnterDoesNotJudge()
    {
        createWindow();
        startLevel6();
        press("\n");
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::Judge);
        QVERIFY(!m_frm->LblSeigo->isVisible());
        QCOMPARE(focus(), m_frm->EdtBusyuMei);
        m_frm->RdBtnBusyus[1]->setFocus(); // the focus on a choice, none picked
        QTest::keyClick(m_frm->RdBtnBusyus[1], Qt::Key_Return);
        QTest::keyClick(m_frm->RdBtnBusyus[1], Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::Judge);
        QCOMPARE(m_frm->FRun.Judged().size(), size_t(0));
        m_frm->EdtBusyuMei->setFocus();
        press("2\n\n"); // a pick alone is an answer, once the name is asked for
        QCOMPARE(m_frm->LblSeigo->text(), QString("間違い"));
        press("\n"); // on to 休
        press("k\b\n"); // typed and taken back: untouched again
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::Judge);
        QCOMPARE(m_frm->FRun.Judged().size(), size_t(1));
        pressNext(); // the button judges it
        QCOMPARE(m_frm->LblSeigo->text(), QString("間違い"));
        QCOMPARE(m_frm->FRun.Judged().size(), size_t(2));
    }

    // A radical picked and Enter with the name box empty: the name box
    // keeps the focus and a line asks for the name; the next Enter judges,
    // as does a name typed after the line.
    void enterWithARadicalAndNoNameAsksForTheName_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QString>("seigo");
        QTest::newRow("Enter again") << "\n" << "間違い";
        QTest::newRow("the name typed") << "gonben\n" << "正解";
    }
    void enterWithARadicalAndNoNameAsksForTheName()
    {
        QFETCH(QString, then);
        QFETCH(QString, seigo);
        createWindow();
        startLevel6();
        press("2\n");
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::Judge);
        QVERIFY(!m_frm->LblSeigo->isVisible());
        QVERIFY(m_frm->LblAskName->isVisible());
        QCOMPARE(m_frm->LblAskName->text().remove('\n'), QString("名前も入れてね（わからないときは、もう一度 Enter）"));
        // Whole on the panel, beside the radicals' group and clear of the button.
        const QRect line = m_frm->LblAskName->geometry();
        QVERIFY(m_frm->PnlMondai->rect().contains(line));
        QVERIFY(!line.intersects(m_frm->GpBoxBusyu->geometry()) && !line.intersects(m_frm->GpBoxBusyuMei->geometry()));
        QVERIFY2(m_frm->LblAskName->heightForWidth(line.width()) <= line.height(), qPrintable(QString::number(m_frm->LblAskName->heightForWidth(line.width()))));
        QCOMPARE(focus(), m_frm->EdtBusyuMei);
        QCOMPARE(checkedSlot(), 2);
        press(then);
        QCOMPARE(m_frm->LblSeigo->text(), seigo);
        QVERIFY(!m_frm->LblAskName->isVisible());
        press("\n"); // the next question asks again
        press("1\n");
        QVERIFY(m_frm->LblAskName->isVisible());
    }

    // After a judgement and after the score, the second press of a double
    // click on the button and a held Enter leave what is shown on show; a
    // press of its own goes on.
    void repeatedPressesKeepTheFeedback_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("double click") << "double click";
        QTest::newRow("Enter held on the button") << "held Enter";
    }
    void repeatedPressesKeepTheFeedback()
    {
        QFETCH(QString, how);
        Settings.MondaiKazu = 1;
        const auto repeat = [this, how] {
            if (how == "double click") {
                // Through the window, as the window system sends it: press,
                // release, and a second press that is a double click.
                QTest::mouseDClick(m_frm->windowHandle(), Qt::LeftButton, {},
                                   m_frm->BtnNext->mapTo(m_frm.get(), m_frm->BtnNext->rect().center()));
                QTest::mouseRelease(m_frm->windowHandle(), Qt::LeftButton, {},
                                    m_frm->BtnNext->mapTo(m_frm.get(), m_frm->BtnNext->rect().center()));
                return;
            }
            QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false);
            QApplication::sendEvent(focus(), &first);
            for (int held = 0; held < 5; ++held) {
                QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
                QApplication::sendEvent(focus(), &again);
            }
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r", false);
            QApplication::sendEvent(focus(), &up);
        };
        createWindow();
        startLevel6();
        answer(2, "gonbenn");
        m_frm->BtnNext->setFocus();
        repeat(); // judges, and stays on the judgement
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::Score);
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
        QCOMPARE(m_frm->BtnNext->text(), QString("正解率（&N）"));
        repeat(); // the score, and it stays
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::NewSet);
        QCOMPARE(m_frm->PnlMondai->caption(), QString("1 / 1"));
        pressNext(); // a press of its own: a new set
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::Judge);
        QCOMPARE(m_frm->LblKanzi->text(), QString("休"));
        // A held Enter in the name box judges once.
        press("1ninben");
        QKeyEvent first(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", false);
        QApplication::sendEvent(m_frm->EdtBusyuMei, &first);
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
        QApplication::sendEvent(focus(), &again);
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::Score);
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
    }

    // The close box, 終了 and Ctrl+Q in the middle of a set ask as Esc does:
    // いいえ keeps the window and the set; はい closes it.
    void closingAsksDuringASet_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("closes");
        for (const char* how : {"close box", "終了", "Ctrl+Q"}) {
            QTest::addRow("%s, いいえ", how) << QString(how) << MsgAnswer::No << false;
            QTest::addRow("%s, はい", how) << QString(how) << MsgAnswer::Yes << true;
        }
    }
    void closingAsksDuringASet()
    {
        QFETCH(QString, how);
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, closes);
        LogonUserName = "taro";
        createWindow();
        startLevel6();
        this->answer(2, "gonbenn");
        pressNext();
        m_boxes->answer(answer);
        if (how == "close box")
            m_frm->close();
        else if (how == "終了")
            m_frm->MnuFileEnd->trigger();
        else
            QTest::keyClick(m_frm.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(m_boxes->texts(), QStringList{"この問題を終わりますか？（成績は記録されません）"});
        QCOMPARE(m_frm->isVisible(), !closes);
        if (!closes) {
            QVERIFY(inRun());
            QCOMPARE(m_frm->FRun.SeikaiCount(), 1);
            QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
        }
        QVERIFY(m_added.isEmpty());
    }

    // At the level choice and on the score screen the window closes at once.
    void closingAsksNothingOutsideASet()
    {
        Settings.MondaiKazu = 1;
        createWindow();
        m_frm->close();
        QVERIFY(!m_frm->isVisible());
        m_frm->show();
        m_frm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frm.get()));
        startLevel6();
        answer(2, "gonbenn");
        pressNext();
        pressNext();
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::NewSet);
        QTest::keyClick(m_frm.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!m_frm->isVisible());
        QVERIFY(m_boxes->shown.isEmpty());
    }

    // Back at the level choice the focus is on the level just played, so
    // that an Enter plays it again.
    void focusReturnsToTheLevelPlayed_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("６級") << "BtnLevel6";
        QTest::newRow("４級") << "BtnLevel4";
        QTest::newRow("準２級") << "BtnLevel2";
    }
    void focusReturnsToTheLevelPlayed()
    {
        QFETCH(QString, level);
        for (int file : {2, 4})
            writeText(QString("mondai/%1.dat").arg(file), kSixDat);
        createWindow();
        auto* button = m_frm->findChild<QPushButton*>(level);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(inRun());
        QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
        QVERIFY(!inRun());
        QCOMPARE(focus(), button);
        press("\n");
        QVERIFY(inRun());
        QCOMPARE(m_frm->LblLevel->text(), button->text());
    }

    // A question asked again (here in the review) shows its choices in a
    // new order: the pictures and the keys 1 to 4 follow what is shown.
    void keysFollowTheShuffledChoices()
    {
        Settings.MondaiKazu = 1;
        createWindow();
        press("\n1x\n\n"); // 語 missed: 149 was in slot 2
        m_frm->BtnReview->click();
        QCOMPARE(m_frm->LblKanzi->text(), QString("語"));
        const TMondaiRow& shown = m_frm->FRun.MondaiSet().at(0);
        int slot = 0;
        for (int c = 1; c <= 4; ++c)
            if (shown[c] == "149")
                slot = c;
        QVERIFY(slot != 0 && slot != 2);
        // The picture in that slot is 149's.
        const QImage picture = m_frm->ImgBusyus[slot]->pixmap().toImage();
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        QVERIFY2(qAbs(middle.red() - 149) < 8, qPrintable(middle.name()));
        press(QString::number(slot) + "gonben\n");
        QCOMPARE(checkedSlot(), slot);
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
    }

    // The test day under the level buttons: what the program hands the
    // window says, read afresh each time the level choice comes back and
    // after the settings dialog; hidden while a set runs and when there is
    // nothing to say.
    void testDayOnTheLevelScreen()
    {
        LogonUserName = "taro";
        createWindow();
        QVERIFY(!m_frm->LblKenteiDate->isVisible());
        int asked = 0;
        QString note = QStringLiteral("検定日まで あと 23日");
        m_frm->FTestDayNote = [&] {
            ++asked;
            return note;
        };
        m_frm->ShowTestDay();
        QVERIFY(m_frm->LblKenteiDate->isVisible());
        QCOMPARE(m_frm->LblKenteiDate->text(), note);
        QVERIFY(m_frm->LblLevelChoice->geometry().bottom() < m_frm->LblKenteiDate->geometry().top());
        QVERIFY(m_frm->LblKenteiDate->geometry().bottom() < m_frm->PnlLevel->geometry().top());
        startLevel6();
        QVERIFY(!m_frm->LblKenteiDate->isVisible());
        note = QStringLiteral("検定日まで あと 22日\n６級の漢字で…");
        const int before = asked;
        QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
        QTRY_VERIFY(m_frm->LblKenteiDate->isVisible());
        QVERIFY(asked > before);
        QCOMPARE(m_frm->LblKenteiDate->text(), note);
        // The longest the two lines can be stand whole in the label.
        note = LearningText::TestDayLeft.arg(365) + u'\n'
            + LearningText::TestDayForecast.arg(QStringLiteral("準２級"), QStringLiteral("100"), QStringLiteral("20"),
                                                QStringLiteral("100"));
        m_frm->ShowTestDay();
        const QFontMetrics fm(m_frm->LblKenteiDate->font());
        for (const QString& line : note.split(u'\n'))
            QVERIFY2(fm.horizontalAdvance(line) <= m_frm->LblKenteiDate->contentsRect().width(),
                     qPrintable(QStringLiteral("%1: %2 px of %3").arg(line).arg(fm.horizontalAdvance(line)).arg(m_frm->LblKenteiDate->contentsRect().width())));
        QVERIFY(2 * fm.lineSpacing() <= m_frm->LblKenteiDate->contentsRect().height());
        note.clear();
        bool dialogShown = false;
        connect(&AppEvents(), &TAppEvents::SetupRequested, this, [&] { dialogShown = true; });
        m_frm->MnuSetupUser->trigger();
        QVERIFY(dialogShown);
        QVERIFY(!m_frm->LblKenteiDate->isVisible());
    }

    void resultsItemKeepsItsStateDuringARun()
    {
        LogonUserName = "taro";
        createWindow();
        QVERIFY(m_frm->MnuFileSeisekiOpen->isEnabled());
        startLevel6();
        QVERIFY(m_frm->MnuFileSeisekiOpen->isEnabled());
        QVERIFY(!m_frm->MnuSetup->menuAction()->isEnabled());
        // No question has been judged, so the button leaves the run without asking.
        QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
        QVERIFY(m_frm->MnuSetup->menuAction()->isEnabled() && m_frm->MnuLogOnOff->isEnabled());
    }

    void missingProblemFileBackToLevelChoice()
    {
        createWindow();
        // init writes files for levels 6 and 7 but none for 5.
        QTest::mouseClick(m_frm->BtnLevel5, Qt::LeftButton);
        QCOMPARE(m_boxes->texts(), QStringList{"問題データのファイルが見つかりません"});
        QCOMPARE(m_boxes->shown[0].kind, MsgKind::Warning);
        QCOMPARE(m_setupPages, QList<int>{2});
        QVERIFY(!inRun() && menusEnabled());
    }

    void shortProblemLineBackToLevelChoice()
    {
        // The line has five fields, so the right answer in the sixth is missing. The program
        // reports this with the same message as a missing file and does not start a run.
        writeText("mondai/6.dat", "語,9,149,30,85\r\n");
        createWindow();
        startLevel6();
        QCOMPARE(m_boxes->texts(), QStringList{"問題データのファイルが見つかりません"});
        QVERIFY(!inRun() && menusEnabled());
    }

    void missingRadicalPictureStaysAnswerable()
    {
        // Slots 2 and 3 of 語 lose their pictures. One message covers both, and slot 4, which comes
        // after them, must still get its picture: loading does not stop at the first failure.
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
        // The position picture is needed once the answer is judged, so this is where the error
        // comes up. Counting and moving to the next step must be finished in spite of it;
        // otherwise the following press would judge 語 a second time and count it twice.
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
        // Slot 2 holds the same text as the right answer, yet no slot is marked: the comparison
        // needs numbers. In the next two rows the numbers 300 and 150 have no entry in the table,
        // but they match slot 2, which is marked.
        QTest::newRow("not a number") << "語,9,x,30,85,x" << "" << 0;
        QTest::newRow("outside the table") << "語,9,300,30,85,300" << "" << 2;
        QTest::newRow("no line in the table") << "語,9,150,30,85,150" << "" << 2;
        // The right answer, 149, is among the radicals of the table but not among the four
        // choices, so there is no slot to mark even though the name typed is the right one.
        QTest::newRow("matches no choice") << "語,9,30,40,85,149" << "gonbenn" << 0;
    }
    void correctFieldProblemsNeverStopTheRun()
    {
        QFETCH(QString, line);
        QFETCH(QString, keys);
        QFETCH(int, markedSlot);
        writeText("mondai/6.dat", line + "\r\n休,9,30,40,64,9\r\n");
        // Pictures for the unusual fields, so that a missing picture does not add a second problem
        // to the one under test.
        writeJpeg("busyu/300.jpg", Qt::gray);
        writeJpeg("busyu/150.jpg", Qt::gray);
        writeJpeg("busyu/x.jpg", Qt::gray);
        createWindow();
        startLevel6();
        answer(2, keys);
        pressNext();
        for (int c = 1; c <= 4; ++c)
            QCOMPARE(m_frm->PnlRdBtnBacks[c]->isVisible(), c == markedSlot);
        // Whether such an answer counts is left open. What matters is that it counts once at most
        // and that going on to the next question does not change the number.
        QVERIFY(m_frm->FRun.SeikaiCount() <= 1);
        const int counted = m_frm->FRun.SeikaiCount();
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::NextMondai);
        pressNext();
        QCOMPARE(m_frm->LblKanzi->text(), QString("休"));
        QCOMPARE(m_frm->FRun.SeikaiCount(), counted);
    }

    void tablesNeverLoadedRefuseToStart()
    {
        // Renamed and not deleted, so that the second half of the test can put it back. The window
        // is still created without the table.
        QFile::rename(path("busyu/busyu.dat"), path("busyu/saved.dat"));
        createWindow();
        QCOMPARE(m_boxes->texts().first(), QString("部首ファイルが見つかりません"));
        QCOMPARE(m_setupPages, QList<int>{2}); // where the folder is set, before the second attempt
        QCOMPARE(m_boxes->shown.last().kind, MsgKind::Error); // the second attempt failed
        QCOMPARE(m_frm->windowTitle(), QString("ほたる君 ver.2     ようこそ ゲスト さん"));
        m_boxes->clear();
        startLevel6();
        QCOMPARE(m_boxes->texts(), QStringList{"部首ファイルが読み込まれていないため出題できません。"
                                               "環境設定で部首ファイルの場所を確かめてください。"});
        QVERIFY(!inRun());
        // Once the file is there, the next level button loads the tables.
        QFile::rename(path("busyu/saved.dat"), path("busyu/busyu.dat"));
        // No new window is needed: a level button tries again to load tables that are not there
        // yet.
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
        // Each Backspace takes one waiting letter: "sh" becomes "s", then nothing, and "chi"
        // starts from a clean state and gives ち.
        QTest::newRow("backspace in pending") << "sh\b\bchi" << "ち";
        // After かき nothing is waiting, so Backspace removes the whole kana き; "ku" then gives かく.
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
        // Text from an input method is taken as it comes: "ka" stays Latin here, while the keys k
        // and a would give か.
        latin.setCommitString("ka");
        QApplication::sendEvent(m_frm->EdtBusyuMei, &latin);
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("ごんべんka"));
    }

    void pendingNIsFinishedBeforeJudging()
    {
        // げん becomes a second accepted name, chosen because "gen" ends in an n that could still
        // begin な or another kana. The line has no position field, and judging works without it.
        writeText("busyu/busyu.dat", "149,ごんべん+げん\r\n");
        createWindow();
        startLevel6();
        answer(2, "gen");
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("げn"));
        // The shortcut uses the letter that is waiting in the box. It must judge the answer and
        // finish げn as げん, without adding a further n to the text.
        QTest::keyClick(m_frm.get(), Qt::Key_N, Qt::AltModifier); // Alt+N presses BtnNext
        QTRY_VERIFY(m_frm->LblSeigo->isVisible());
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("げん"));
    }

    // A learner drilling a level answers with a digit, the romaji and two
    // Enters: here for 海, whose radical さんずい is in slot 1.
    void keystrokesOfOneQuestion()
    {
        writeText("mondai/6.dat", "海,85,30,9,40,85\r\n休,9,30,40,64,9\r\n");
        createWindow();
        QCOMPARE(focus(), m_frm->BtnLevel6);
        press("\n");
        QCOMPARE(m_frm->LblKanzi->text(), QString("海"));
        const QString keys = "1sanzui\n\n";
        QCOMPARE(keys.size(), 9);
        // One digit, six letters and the first Enter make eight keys. Stopping there allows a look
        // at the judged question before the ninth key moves on.
        press(keys.left(8)); // up to the first Enter: judged
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("さんずい"));
        press(keys.right(1)); // the second Enter goes on
        QCOMPARE(m_frm->LblKanzi->text(), QString("休"));
        QCOMPARE(m_frm->FRun.SeikaiCount(), 1);
        QCOMPARE(focus(), m_frm->EdtBusyuMei); // ready for the next digit
    }

    // On desktops whose theme makes Enter press buttons (GNOME's), a group
    // box takes Enter as well: Enter in the name box must judge all the same.
    void enterJudgesWhereGroupBoxesTakeEnter()
    {
        // Stands in for such a group box: it swallows each press of Return that reaches it. Key
        // events the name box does not take travel up to its parent, so Enter works here just when
        // the name box deals with it before that.
        struct TakesEnter : QObject {
            bool eventFilter(QObject*, QEvent* e) override
            {
                const bool enter = e->type() == QEvent::KeyPress
                    && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return;
                if (enter)
                    e->accept();
                return enter;
            }
        } takesEnter;
        createWindow();
        m_frm->GpBoxBusyuMei->installEventFilter(&takesEnter);
        startLevel6();
        press("2gonben\n");
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
    }

    // Two sets and a review, with the keyboard only. 語: slot 2 ごんべん;
    // 休: slot 1 にんべん; 字: slot 1 うかんむり (slots 2 and 4 empty).
    void keyboardOnlySetsWithAReview()
    {
        LogonUserName = "taro";
        createWindow();
        press("\n2gonben\n\n1x\n\n3ukanmuri\n");
        QCOMPARE(m_frm->BtnNext->text(), QString("正解率（&N）"));
        press("\n");
        QCOMPARE(m_frm->PnlMondai->caption(), QString("1 / 3"));
        QCOMPARE(m_added, QStringList{"taro,1,3,-,6"});
        QCOMPARE(focus(), m_frm->BtnNext);
        QVERIFY(m_frm->StGrdMissed->isVisible() && m_frm->BtnReview->isVisible());
        QVERIFY(!m_frm->LblReview->isVisible());
        QCOMPARE(missedRows(), (QStringList{"休|にんべん|へん|にんべん|~x~", "字|うかんむり|かんむり|~にんべん~|うかんむり"}));
        QVERIFY(!m_frm->StGrdMissed->item(0, TMissedList::ColBusyu)->icon().isNull()); // the right radical's picture

        // The list read with the keyboard, then the review button.
        press("\t");
        QCOMPARE(focus(), m_frm->BtnReview);
        press("\t");
        QCOMPARE(focus(), m_frm->StGrdMissed);
        press("v");
        QCOMPARE(m_frm->StGrdMissed->currentRow(), 1);
        press("^\n");
        QCOMPARE(m_frm->FRun.SetKind(), TSetKind::Review);
        QCOMPARE(m_frm->LblKanzi->text(), QString("休"));
        QCOMPARE(m_frm->LblMondaiNo->text(), QString("問題 1"));
        QCOMPARE(focus(), m_frm->EdtBusyuMei);
        QVERIFY(!m_frm->StGrdMissed->isVisible() && !m_frm->BtnReview->isVisible());

        press(slotShowing("9") + "ninben\n\n"); // asked again: the choices in a new order
        press(slotShowing("40") + "ukanmuri\n\n");
        QCOMPARE(m_frm->PnlMondai->caption(), QString("2 / 2"));
        QCOMPARE(m_frm->LblSeigo->text(), QString("GOOD"));
        QVERIFY(m_frm->LblReview->isVisible());
        QCOMPARE(m_frm->LblReview->text(), QString("間違えた問題の復習です（成績には記録されません）"));
        QCOMPARE(m_added.size(), 1); // a review is not kept
        QVERIFY(!m_frm->BtnReview->isVisible() && !m_frm->StGrdMissed->isVisible()); // nothing missed

        press("\n"); // a new set of the level, kept again
        QCOMPARE(m_frm->FRun.SetKind(), TSetKind::Level);
        QCOMPARE(m_frm->LblKanzi->text(), QString("持"));
        QVERIFY(!m_frm->LblReview->isVisible());
        QCOMPARE(focus(), m_frm->EdtBusyuMei);
        press("1tehen\n");
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
    }

    // Keys typed while the name box has the focus, or a click on a picture.
    // "#n" is n on the keypad, "@n" a click on picture n, "!" judges.
    void pickingWithDigitsAndPictures_data()
    {
        QTest::addColumn<QString>("kanzi");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("box");
        QTest::newRow("main key") << "語" << "3" << 3 << "";
        QTest::newRow("keypad") << "語" << "#4" << 4 << "";
        // Slots 1, 3 and 2 are picked in turn, the last from the keypad; digits of both kinds
        // replace an earlier pick.
        QTest::newRow("the last digit wins") << "語" << "13#2" << 2 << "";
        // The 2 picks a slot and stays out of the text, so the letters around it still join up: ご,
        // then ん before b, then べ. The last n has nothing after it and waits.
        QTest::newRow("digits between romaji") << "語" << "go2nben" << 2 << "ごんべn";
        QTest::newRow("digits outside 1-4 do nothing") << "語" << "059ka" << 0 << "か";
        // 字 has no choice in slots 2 and 4, so neither the main keys nor the keypad can pick them.
        QTest::newRow("a slot without a choice") << "字" << "24#4" << 0 << "";
        QTest::newRow("a slot with a choice") << "字" << "2#3" << 3 << "";
        // The letters after the click arrive in the name box, so clicking a picture gives the
        // focus back to it.
        QTest::newRow("picture") << "語" << "@3ka" << 3 << "か";
        QTest::newRow("picture of an empty slot") << "字" << "@2" << 0 << "";
        // Slot 1 is picked and the answer judged. The digit and the click after that are ignored,
        // and the box holds the right name put there by judging.
        QTest::newRow("after judging nothing changes") << "語" << "1!2@3" << 1 << "ごんべん";
    }
    void pickingWithDigitsAndPictures()
    {
        QFETCH(QString, kanzi);
        QFETCH(QString, keys);
        QFETCH(int, picked);
        QFETCH(QString, box);
        writeText("mondai/6.dat", QString(kanzi == "語" ? "語,9,149,30,85,149" : "字,40,,9,,40") + "\r\n");
        createWindow();
        startLevel6();
        QCOMPARE(focus(), m_frm->EdtBusyuMei);
        for (int i = 0; i < keys.size(); ++i) {
            // The two-character codes take their digit with ++i, so the loop does not send that
            // digit again as a key of its own.
            if (keys[i] == u'#')
                QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key(Qt::Key_0 + keys[++i].digitValue()),
                                Qt::KeypadModifier);
            else if (keys[i] == u'@')
                QTest::mouseClick(m_frm->ImgBusyus[keys[++i].digitValue()], Qt::LeftButton);
            else if (keys[i] == u'!')
                pressNext();
            else
                press(keys.mid(i, 1));
        }
        QCOMPARE(checkedSlot(), picked);
        QCOMPARE(m_frm->EdtBusyuMei->text(), box);
        // After judging, the focus belongs to the button, so this holds just while the question is
        // open.
        if (m_frm->FRun.Step() == TMondaiStep::Judge)
            QCOMPARE(focus(), m_frm->EdtBusyuMei);
    }

    // Row 語: correct 149 in slot 2, name ごんべん. The line says which half
    // was right; a wrong pick gets a × beside its picture; a wrong name
    // stays visible, struck through; the radio buttons keep their own colours.
    void judgedInWords_data()
    {
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("halves");
        QTest::addColumn<int>("batsuSlot");
        QTest::addColumn<QString>("struck");
        QTest::newRow("both right") << 2 << "gonbenn" << "部首 ○　名前 ○" << 0 << "";
        QTest::newRow("radical right, name wrong") << 2 << "gonbe" << "部首 ○　名前 ×" << 0 << "ごんべ";
        QTest::newRow("radical wrong, name right") << 3 << "gonbenn" << "部首 ×　名前 ○" << 3 << "";
        QTest::newRow("both wrong") << 1 << "kuchi" << "部首 ×　名前 ×" << 1 << "くち";
        // Both halves are wrong, but there is no pick to put a × beside and no text to strike
        // through, so both marks stay hidden.
        QTest::newRow("nothing picked, nothing typed") << 0 << "" << "部首 ×　名前 ×" << 0 << "";
        QTest::newRow("blanks around a right name") << 4 << "  gonben  " << "部首 ×　名前 ○" << 4 << "";
    }
    void judgedInWords()
    {
        QFETCH(int, picked);
        QFETCH(QString, keys);
        QFETCH(QString, halves);
        QFETCH(int, batsuSlot);
        QFETCH(QString, struck);
        createWindow();
        startLevel6();
        answer(picked, keys);
        pressNext();
        QCOMPARE(m_frm->LblSeigoHalves->text(), halves);
        QVERIFY(m_frm->LblSeigoHalves->isVisible());
        QCOMPARE(m_frm->LblBusyuBatsu->isVisible(), batsuSlot != 0);
        if (batsuSlot) {
            QCOMPARE(m_frm->LblBusyuBatsu->text(), QString("×"));
            QCOMPARE(textColour(m_frm->LblBusyuBatsu), clRed);
            // Beside the picture of the wrong pick.
            const QRect picture = m_frm->ImgBusyus[batsuSlot]->geometry();
            const QRect mark = m_frm->LblBusyuBatsu->geometry();
            // The × begins at the picture's right edge or beyond it and is centred on the same
            // height, so it cannot be taken for the mark of another slot.
            QVERIFY(mark.left() >= picture.right() && mark.center().y() == picture.center().y());
        }
        QCOMPARE(m_frm->LblBusyuMeiTyped->isVisible(), !struck.isEmpty());
        if (!struck.isEmpty()) {
            QCOMPARE(m_frm->LblBusyuMeiTyped->text(), struck);
            QVERIFY(m_frm->LblBusyuMeiTyped->font().strikeOut());
            QVERIFY(m_frm->LblBusyuMeiTyped->geometry().left() > m_frm->LblSeigoHalves->geometry().right());
        }
        QVERIFY(!m_frm->EdtBusyuMei->font().strikeOut()); // the box shows the right name as before
        // No radio button is drawn in the group box's green.
        for (int c = 1; c <= 4; ++c) {
            // The colours are checked in the drawn picture, because the palette does not tell what
            // the style paints. A pixel counts as green when green is above 90 and both red and
            // blue are below 90; clGreen (0, 128, 0) would be caught.
            const QImage dot = m_frm->RdBtnBusyus[c]->grab().toImage();
            for (int y = 0; y < dot.height(); ++y)
                for (int x = 0; x < dot.width(); ++x) {
                    const QColor p = dot.pixelColor(x, y);
                    QVERIFY2(!(p.green() > 90 && p.red() < 90 && p.blue() < 90), qPrintable(QString("slot %1").arg(c)));
                }
        }
        pressNext(); // the next question shows none of it
        QVERIFY(!m_frm->LblSeigoHalves->isVisible() && !m_frm->LblBusyuBatsu->isVisible()
                && !m_frm->LblBusyuMeiTyped->isVisible());
    }

    // A wrong name shows which kana differ from the right one it comes
    // nearest to: on yellow in the struck name, underlined in the name box,
    // which shows that right name. The strike is red and reaches past the
    // name's ends, so that it shows on a single kana too.
    void wrongNameShowsWhichKanaDiffer_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("typed");
        // The kana of the typed name on yellow; -1: none, a gap after the
        // name; -2: not looked at.
        QTest::addColumn<int>("marked");
        QTest::addColumn<QList<bool>>("boxMarks");
        QTest::newRow("one kana changed") << "konnbenn" << "こんべん" << 0 << QList<bool>{true, false, false, false};
        QTest::newRow("one kana missing") << "gonbe" << "ごんべ" << -1 << QList<bool>{false, false, false, true};
        QTest::newRow("a one-kana name") << "ki" << "き" << -2 << QList<bool>{true, true, true, true};
    }
    void wrongNameShowsWhichKanaDiffer()
    {
        QFETCH(QString, keys);
        QFETCH(QString, typed);
        QFETCH(int, marked);
        QFETCH(QList<bool>, boxMarks);
        Settings.MondaiKazu = 1;
        createWindow();
        startLevel6();
        answer(2, keys);
        pressNext();
        TStruckName* struck = m_frm->LblBusyuMeiTyped;
        QCOMPARE(struck->text(), typed);
        const QImage image = struck->grab().toImage();
        const QList<int> text = columnsOf(image, clBlack);
        const QList<int> line = columnsOf(image, clRed);
        QVERIFY(!text.isEmpty() && !line.isEmpty());
        QVERIFY2(line.first() < text.first() && line.last() > text.last(),
                 qPrintable(QString("line %1..%2, text %3..%4").arg(line.first()).arg(line.last())
                                .arg(text.first()).arg(text.last())));
        const QList<int> yellow = columnsOf(image, clMarkYellow);
        const QFontMetrics m(struck->font());
        const int kanaLeft = StruckNameMargin + m.horizontalAdvance(typed.left(qMax(marked, 0)));
        if (marked == -1) {
            // A missing kana is a yellow gap after the name's last kana.
            QVERIFY(!yellow.isEmpty());
            QVERIFY(yellow.first() >= StruckNameMargin + m.horizontalAdvance(typed) - 1);
        } else if (marked >= 0) {
            QVERIFY(!yellow.isEmpty());
            QVERIFY(yellow.first() >= kanaLeft - 1);
            QVERIFY(yellow.last() <= kanaLeft + m.horizontalAdvance(typed.at(marked)) + 1);
        }
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("ごんべん"));
        QCOMPARE(QList<bool>(m_frm->EdtBusyuMei->marks().begin(), m_frm->EdtBusyuMei->marks().end()), boxMarks);
        QVERIFY(!columnsOf(m_frm->EdtBusyuMei->grab().toImage(), clMarkYellow).isEmpty());

        // The score screen's list strikes the typed name the same way.
        pressNext();
        TMissedList* list = m_frm->StGrdMissed;
        QVERIFY(list->isVisible());
        const QRect cell = list->visualItemRect(list->item(0, TMissedList::ColTyped));
        const QImage listed = list->viewport()->grab(cell).toImage();
        QVERIFY(!columnsOf(listed, clRed).isEmpty());
        QVERIFY(!columnsOf(listed, clMarkYellow).isEmpty());
    }

    void longWrongNameIsCutShort()
    {
        createWindow();
        startLevel6();
        // Five times くち, ten kana, too long for the label. The text ends in an ellipsis and the
        // tooltip keeps the whole name.
        answer(1, "kuchikuchikuchikuchikuchi");
        pressNext();
        const QLabel* typed = m_frm->LblBusyuMeiTyped;
        QCOMPARE(typed->toolTip(), QString("くちくちくちくちくち"));
        QVERIFY(typed->text().endsWith(QChar(0x2026)));
        QVERIFY(typed->fontMetrics().horizontalAdvance(typed->text()) <= typed->width());
        QVERIFY(typed->geometry().right() < m_frm->PnlMondai->width());
    }

    // Enter while an input method composes is its own; once the text is
    // committed, Enter judges. Digits in committed text never reach the box.
    void enterWaitsForTheInputMethod()
    {
        createWindow();
        startLevel6();
        press("2");
        // This text is still being composed. It is not yet part of the box's text, so Enter has to
        // be left to the input method.
        QInputMethodEvent composing("ごんべ", {});
        QApplication::sendEvent(m_frm->EdtBusyuMei, &composing);
        press("\n");
        QVERIFY(!m_frm->LblSeigo->isVisible());
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::Judge);
        QInputMethodEvent commit;
        // Both the plain 2 and the wide １ are dropped from the text. They do not pick a slot
        // either: the answer is judged right, so slot 2, picked before, is still the pick.
        commit.setCommitString("ご2ん１べん");
        QApplication::sendEvent(m_frm->EdtBusyuMei, &commit);
        QCOMPARE(m_frm->EdtBusyuMei->text(), QString("ごんべん"));
        press("\n");
        QCOMPARE(m_frm->LblSeigo->text(), QString("正解"));
    }

    // A warning comes up as question 2 is shown (its picture is missing).
    // Keys typed while it is open go to it alone; the Enter that closes it
    // does not judge the question behind it.
    void keysWhileAMessageBoxIsOpenChangeNothingBehindIt()
    {
        // Radical 64 is a choice of 休 and not of 語, so the warning comes with the second question
        // and not at the start.
        QFile::remove(path("busyu/64.jpg"));
        createWindow();
        startLevel6();
        press("2gonben\n");
        m_boxes.reset();
        QtMessageBoxes real;
        setMessageBoxes(&real);
        SeenMessageBox seen;
        WhenMessageBoxShows(
            [this](QMessageBox& box) {
                // Closed whatever happens here, so that a failure cannot hang the test.
                const auto close = qScopeGuard([&box] { box.done(0); });
                // To the box, and to the window behind it (where a window
                // system without a window manager may leave the keyboard).
                press("1ka3", box.windowHandle());
                // These would pick slot 2, type か and judge if they got through to the question.
                // The box must also stay open, since that Enter was not sent to it.
                press("2ka\n", m_frm->windowHandle());
                QVERIFY(box.isVisible());
                press("\n", box.windowHandle());
                QVERIFY(!box.isVisible());
            },
            &seen);
        // Goes on to 休, which opens the box. The handler above runs within this call, which
        // returns after the box is closed.
        press("\n");
        setMessageBoxes(nullptr);
        QCOMPARE(seen.text, QString("部首の画像が見つかりません。問題の表示を中止します。"));
        QCOMPARE(m_frm->LblKanzi->text(), QString("休"));
        QCOMPARE(m_frm->FRun.Step(), TMondaiStep::Judge);
        QCOMPARE(checkedSlot(), 0);
        QVERIFY(m_frm->EdtBusyuMei->text().isEmpty());
        QVERIFY(!m_frm->LblSeigo->isVisible());
        QCOMPARE(focus(), m_frm->EdtBusyuMei);
    }

    // After every change of screen the focus is where the learner works next.
    void focusFollowsTheScreen()
    {
        Settings.MondaiKazu = 1;
        createWindow();
        QCOMPARE(focus(), m_frm->BtnLevel6);
        startLevel6();
        QCOMPARE(focus(), m_frm->EdtBusyuMei);
        pressNext();
        QCOMPARE(focus(), m_frm->BtnNext);
        pressNext();
        QCOMPARE(focus(), m_frm->BtnNext); // the score
        pressNext();
        QCOMPARE(focus(), m_frm->EdtBusyuMei); // 新たな問題
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QTRY_VERIFY(!inRun());
        QCOMPARE(focus(), m_frm->BtnLevel6);
        // The set runs out after 字, 持 and 海 (file order goes on): the
        // message, then the level choice.
        Settings.MondaiKazu = 10;
        startLevel6();
        // Three questions are left, at two presses each. The sixth press finds no further question
        // and brings up the message.
        for (int press = 0; press < 6; ++press)
            pressNext();
        QCOMPARE(m_boxes->texts(), QStringList{"問題をすべて出題しました。出題を終わります。"});
        QCOMPARE(focus(), m_frm->BtnLevel6);
    }

    // The romaji still waiting for keys is underlined: moving the cursor
    // away from it (it is then no longer pending) changes only a thin line
    // under it.
    void pendingRomajiIsUnderlined()
    {
        createWindow();
        startLevel6();
        press("kak");
        TBusyuMeiEdit* box = m_frm->EdtBusyuMei;
        QCOMPARE(box->text(), QString("かk"));
        QCOMPARE(box->pendingRomaji(), QString("k"));
        m_frm->BtnNext->setFocus(); // no caret in the pictures
        // Taken while k is waiting. The second picture is taken after the cursor has moved, with
        // the same text in the box, so the underline is all that may differ.
        const QImage underlined = box->grab().toImage();
        box->setCursorPosition(0);
        QVERIFY(box->pendingRomaji().isEmpty());
        const QImage plain = box->grab().toImage();
        QRect changed;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                if (plain.pixel(x, y) != underlined.pixel(x, y))
                    changed |= QRect(x, y, 1, 1);
        QVERIFY(!changed.isEmpty());
        QVERIFY2(changed.height() <= 2, qPrintable(QString::number(changed.height())));
        const int kanaWidth = box->fontMetrics().horizontalAdvance("か");
        // The line begins after か and is no wider than k plus one pixel, so finished kana are not
        // underlined.
        QVERIFY(changed.left() >= kanaWidth && changed.width() <= box->fontMetrics().horizontalAdvance("k") + 1);
    }

    void captionFollowsLogon_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("caption");
        QTest::newRow("guest") << "" << "" << "ほたる君 ver.2     ようこそ ゲスト さん";
        // The full name is preferred; without one the user name is shown, and without a user the
        // guest's name.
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
        // The item's data tells what triggering it will do: 0 logs on, 1 logs off. It has to
        // change together with the text.
        QCOMPARE(m_frm->MnuLogOnOff->data().toInt(), user.isEmpty() ? 0 : 1);
    }

    void logOnFromTheMenu()
    {
        // hana's own settings file, read after the logon.
        SetProgramFolderForTesting(path(""));
        // The file's name begins with the user name. It gives a full name and a font, two settings
        // whose effect can be seen in the window after the logon.
        writeText("hanahotaru.ini", "[IniFile]\r\nLoadIniFile=1\r\n[Option]\r\nFullName=花子\r\n"
                                    "KanziFontName=IPAGothic\r\n");
        createWindow();
        bool accept = false;
        // Stands in for the logon dialog, which sets the user name itself before it reports
        // success. A wrong owner ends the program with qFatal, because the Qt Test checks cannot
        // be used in a function that returns a value.
        m_frm->FRunLogonDialog = [&](QWidget* parent) {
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

    // The answer history follows every change of user: a logon that was
    // accepted and a log-off, never a refused logon or a cancelled log-off.
    // The statistics window opens over the main window, for a guest too.
    void historyFollowsTheUserAndStatisticsOpen()
    {
        QStringList changes;
        // Connected before the window is made, so the list expected at the end also shows that
        // creating the window announces no change of user.
        connect(&AppEvents(), &TAppEvents::LogonChanged, this,
                [&] { changes << (LogonUserName.isEmpty() ? "guest" : LogonUserName); });
        createWindow();
        QWidget* statisticsOwner = nullptr;
        connect(m_frm.get(), &TFrmMain::BusyuSeisekiRequested, this, [&](QWidget* owner) { statisticsOwner = owner; });
        bool accept = false;
        m_frm->FRunLogonDialog = [&](QWidget*) {
            if (accept)
                LogonUserName = "hana";
            return accept;
        };
        QVERIFY(m_frm->MnuFileBusyuSeiseki->isEnabled());
        m_frm->MnuFileBusyuSeiseki->trigger();
        QCOMPARE(statisticsOwner, m_frm.get());
        // Four triggers follow: a refused logon, an accepted one, a cancelled log-off and a
        // log-off. The last has no queued answer and gets OK. Two of the four change the user, and
        // two entries are expected.
        m_frm->MnuLogOnOff->trigger();
        accept = true;
        m_frm->MnuLogOnOff->trigger();
        m_boxes->answer(MsgAnswer::Cancel);
        m_frm->MnuLogOnOff->trigger();
        m_frm->MnuLogOnOff->trigger();
        QCOMPARE(changes, (QStringList{"hana", "guest"}));
    }

    // The class window is asked for from the ファイル menu by a guest and a
    // learner alike; what opens it is the teacher's password.
    void classWindowForGuestAndLearner()
    {
        createWindow();
        int asked = 0;
        connect(m_frm.get(), &TFrmMain::ClassWindowRequested, this, [&](QWidget* owner) {
            QCOMPARE(owner, m_frm.get());
            ++asked;
        });
        QVERIFY(m_frm->MnuFileClass->isEnabled());
        m_frm->MnuFileClass->trigger();
        LogonUserName = "hana";
        // The user name was set directly, without a logon, so the window has to be told to bring
        // its caption and menus up to date.
        m_frm->UpdateCaption();
        QVERIFY(m_frm->MnuFileClass->isEnabled());
        m_frm->MnuFileClass->trigger();
        QCOMPARE(asked, 2);
    }

    void resultsWindowAndLogOff()
    {
        LogonUserName = "taro";
        LogonPassword = "pw";
        Settings.FullName = "太郎";
        int created = 0;
        createWindow();
        // Replaces the real results window with a plain one. It has the main window as parent, and
        // Qt::Window makes it a window of its own all the same.
        m_frm->FMakeSeisekiWindow = [&](QWidget* parent) {
            ++created;
            auto* w = new QWidget(parent, Qt::Window);
            w->setObjectName("FrmSeiseki");
            return w;
        };
        m_frm->MnuFileSeisekiOpen->trigger();
        // A QPointer becomes null when the window is destroyed, which lets the test tell a
        // destroyed window from a hidden one.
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
        // Makes the window look closed although the object still exists. Log-off must go by the
        // object and not by this flag, or the results of taro would remain behind for the next
        // user.
        SeisekiOpen = false;
        m_frm->MnuLogOnOff->trigger(); // OK this time
        QVERIFY(LogonUserName.isEmpty() && LogonPassword.isEmpty() && Settings.FullName.isEmpty());
        // Checked directly after the trigger: the window has to be gone by the time log-off
        // returns.
        QVERIFY(!first);
        QVERIFY(!SeisekiOpen);
        QCOMPARE(m_frm->windowTitle(), QString("ほたる君 ver.2     ようこそ ゲスト さん"));
        QVERIFY(!m_frm->MnuFileSeisekiOpen->isEnabled());
    }

    void settingsHelpVersionAndEvents()
    {
        int helps = 0;
        connect(&AppEvents(), &TAppEvents::HelpRequested, this, [&] { ++helps; });
        createWindow();
        m_frm->MnuSetupUser->trigger();
        m_frm->MnuSetupEnv->trigger();
        m_frm->MnuSetupOption->trigger();
        QCOMPARE(m_setupPages, (QList<int>{1, 2, 0}));
        // The window remembers the page asked for last, which was the option page.
        QCOMPARE(m_frm->FSetupFlag, SetupPage::Option);
        m_frm->MnuHelpHelp->trigger();
        QCOMPARE(helps, 1);
        m_frm->MnuHelpVersion->trigger();
        QCOMPARE(m_boxes->texts(), QStringList{"ほたる君 ver.2.0"});
        QCOMPARE(m_boxes->shown[0].kind, MsgKind::Plain);

        Settings.KanziFontName = "IPAGothic";
        // A change in Settings is not seen by itself; the window reads the font again when this
        // event tells it to. The caption below works in the same way.
        emit AppEvents().KanziFontChanged();
        QCOMPARE(m_frm->LblKanzi->font().family(), QString("IPAGothic"));
        LogonUserName = "jiro";
        emit AppEvents().CaptionChanged();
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
        QCOMPARE(file, (QStringList{"成績を開く(&O)", "部首別の成績(&B)", "級の地図(&M)", "クラスの成績(&C)...", "-", "終了(&X)"}));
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

// Creates a QApplication, which the widgets need, and runs the test functions.
QTEST_MAIN(TstFrmMain)
#include "tst_frmmain.moc"
