// SPDX-License-Identifier: GPL-3.0-or-later
// The main window with 「苦手を優先」 drawn by the answer history: the line
// under the questions that tells what the set holds, through a set, its
// review and the next set.
#include "LearningFixtures.h"
#include "common/AppState.h"
#include "common/TextFile.h"
#include "learning/SessionHistory.h"
#include "learning/WeakFirstSession.h"
#include "quiz/TFrmMain.h"
#include "support/ScriptedMessageBoxes.h"
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// Five questions; the right radical is in slot 1 but for 語 (slot 2).
const char* const kSixDat = "語,9,149,30,85,149\r\n"
                            "休,9,30,40,64,9\r\n"
                            "字,40,,9,,40\r\n"
                            "持,64,9,30,,64\r\n"
                            "海,85,30,9,40,85\r\n";

} // namespace

class TstWeakFirstScreen : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> m_folder;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<TFrmMain> m_frm;
    THistoryAnswers m_history;
    TWeakFirstSession m_session{TWeakFirstSession::Fitting::Never};

    void writeText(const QString& rel, const QString& text)
    {
        QFile f(m_folder->path() + rel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EncodeFileText(text, TextEncoding::Cp932));
    }

    void pressNext() { QTest::mouseClick(m_frm->BtnNext, Qt::LeftButton); }

    // Answers every question of the set on show with the first choice,
    // up to its score.
    void answerTheSet()
    {
        while (m_frm->FRun.Step() != TMondaiStep::NewSet) {
            if (m_frm->FRun.Step() == TMondaiStep::Judge)
                QTest::mouseClick(m_frm->RdBtnBusyus[1], Qt::LeftButton);
            pressNext();
        }
    }

    // The line's text when it is on show; "hidden" when it is not.
    QString note() const { return m_frm->LblSetNote->isVisible() ? m_frm->LblSetNote->text() : QString("hidden"); }

private slots:
    void init()
    {
        ResetProgramState();
        m_folder = std::make_unique<ScratchFolder>();
        QDir(m_folder->path()).mkpath("mondai");
        QDir(m_folder->path()).mkpath("busyu");
        writeText("mondai/6.dat", kSixDat);
        writeText("busyu/busyu.dat", "9,にんべん,1\r\n30,くち+くちへん,1\r\n40,うかんむり,3\r\n"
                                     "64,てへん,1\r\n85,さんずい+みず,1\r\n149,ごんべん,1\r\n");
        writeText("busyu/iti.dat", "1,へん\r\n2,つくり\r\n3,かんむり\r\n");
        for (int n : {9, 30, 40, 64, 85, 149}) {
            QImage img(46, 46, QImage::Format_RGB32);
            img.fill(QColor(n, 100, 200));
            QVERIFY(img.save(m_folder->path() + QString("busyu/%1.jpg").arg(n), "JPG"));
        }
        Settings.MondaiPath = m_folder->path() + "mondai/";
        Settings.BusyuPath = Settings.BusyuItiPath = m_folder->path() + "busyu/";
        Settings.CheckUnderLevel = false;
        Settings.RandomMondai = true;
        Settings.WeakFirstMondai = true;
        Settings.MondaiKazu = 5;
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
        // 休 answered right and 海 missed three weeks ago: both due.
        const qint64 before = HistoryNow() - 21 * Day;
        m_history = {Ans(before, "休", 9, 9, true), Ans(before + 30, "海", 85, 30, false)};
        m_session.LogOn(m_history);
        m_frm = std::make_unique<TFrmMain>();
        connect(&m_frm->Run(), &TMondaiRun::MondaiJudged, this, [this](const TJudgedMondai& judged, const QString& level) {
            m_history.push_back(MakeAnswer(judged.Judgement, level, HistoryNow()));
        });
        m_frm->Run().SetDrawMondaiSet([this](TMondai& set, const QString& text, TSettings& s, MondaiRandom& rng) {
            return DrawMondaiSetByHistory(set, text, s, rng, m_history, THistorySummary(), &m_session);
        });
        m_frm->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frm.get()));
    }

    void cleanup()
    {
        m_frm.reset();
        m_boxes.reset();
        m_folder.reset();
    }

    // The line comes with a weak-first set and stays while its questions
    // are on show, whole and clear of the other controls; the score, a
    // review and a set drawn otherwise do without it.
    void lineTellsWhatTheSetHolds()
    {
        QCOMPARE(note(), QString("hidden"));
        QTest::mouseClick(m_frm->BtnLevel6, Qt::LeftButton);
        QCOMPARE(note(), QString("復習 1・苦手 1・新しい漢字 3"));
        const QLabel* line = m_frm->LblSetNote;
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
        const QList<const QWidget*> others{m_frm->LblKanzi,     m_frm->GpBoxBusyu,   m_frm->BtnNext,
                                           m_frm->BtnEnd,       m_frm->LblSeigoKigo, m_frm->LblSeigo,
                                           m_frm->LblBusyuIti, m_frm->ImgBusyuIti,  m_frm->GpBoxBusyuMei};
        for (const QWidget* w : others)
            QVERIFY2(!line->geometry().intersects(w->geometry()), qPrintable(w->objectName()));
        QVERIFY(line->parentWidget()->rect().contains(line->geometry()));

        QTest::mouseClick(m_frm->RdBtnBusyus[1], Qt::LeftButton);
        pressNext(); // judged
        QCOMPARE(note(), QString("復習 1・苦手 1・新しい漢字 3"));
        pressNext(); // the second question
        QCOMPARE(note(), QString("復習 1・苦手 1・新しい漢字 3"));
        answerTheSet();
        QCOMPARE(note(), QString("hidden")); // the score

        QTest::mouseClick(m_frm->BtnReview, Qt::LeftButton);
        QCOMPARE(m_frm->FRun.SetKind(), TSetKind::Review);
        QCOMPARE(note(), QString("hidden"));
        answerTheSet();

        pressNext(); // a new set of the level: every kanji asked once now
        QCOMPARE(m_frm->FRun.SetKind(), TSetKind::Level);
        QVERIFY2(note().startsWith("復習") || note().startsWith("苦手"), qPrintable(note()));
        QVERIFY(!note().contains("新しい漢字"));

        Settings.WeakFirstMondai = false;
        QTest::mouseClick(m_frm->BtnEnd, Qt::LeftButton);
        QTest::mouseClick(m_frm->BtnLevel6, Qt::LeftButton);
        QCOMPARE(note(), QString("hidden"));
    }
};

QTEST_MAIN(TstWeakFirstScreen)
#include "tst_weakfirstscreen.moc"
