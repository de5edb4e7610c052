// SPDX-License-Identifier: GPL-3.0-or-later
// An assignment through the real windows: the teacher gives one in the
// class window, two learners see it on the level screen of the main
// window, one does it, and the class window shows that one of the two has;
// and a copy of the program made before assignments passes their file over.
#include "ClassFixtures.h"
#include "ClassWindowFixtures.h"
#include "PreviousClassFolder.h"
#include "classroom/ClassReading.h"
#include "classroom/ClassroomTexts.h"
#include "classroom/TFrmClassSeiseki.h"
#include "classroom/TFrmKadai.h"
#include "common/AppState.h"
#include "common/Fonts.h"
#include "common/TextFile.h"
#include "learning/KadaiSession.h"
#include "learning/LearnerFiles.h"
#include "learning/SessionHistory.h"
#include "learning/WeakFirstSession.h"
#include "quiz/TCaptionPanel.h"
#include "quiz/TFrmMain.h"
#include "support/ScriptedMessageBoxes.h"
#include "users/UserNames.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>

using namespace ClassFixture;

namespace {

// ６級: three kanji of さんずい (85) and two others; ５級: one.
const char* const kSixDat = "池,85,30,9,60,85\r\n海,85,9,30,60,85\r\n泳,85,30,60,9,85\r\n"
                            "休,9,30,60,85,9\r\n郡,163,170,9,30,163\r\n";
const char* const kFiveDat = "陸,170,163,9,30,170\r\n";

// The folder's names, with the bytes of those that are regular files (a
// pipe is never opened, a link never followed).
QMap<QString, QByteArray> RegularFiles(const QString& folder)
{
    QMap<QString, QByteArray> files;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QByteArray bytes = "(not a regular file)";
        QFile f(info.filePath());
        if (info.isFile() && !info.isSymLink() && f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        files.insert(info.fileName(), bytes);
    }
    return files;
}

} // namespace

class TstKadaiWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<ScratchFolder> m_folder;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;

    void writeText(const QString& rel, const QString& text)
    {
        QFile f(m_folder->path() + rel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EncodeFileText(text, TextEncoding::Cp932));
    }

    // The class window as the teacher opens it (read to its end by the caller).
    static std::unique_ptr<TFrmClassSeiseki> classWindow()
    {
        auto window = std::make_unique<TFrmClassSeiseki>();
        window->FDataKanzi = [] { return DataSetKanzi(Settings); };
        window->show();
        return window;
    }

    // The learner logs on at a seat: the main window as the program wires
    // it, the learner's history and weak-first sets, the level screen's
    // assignments.
    struct Seat {
        TFrmMain Frm;
        TKadaiSession Kadai;
        TWeakFirstSession WeakFirst{TWeakFirstSession::Fitting::Never};
    };
    std::unique_ptr<Seat> logOn(const QString& name)
    {
        LogonUserName = name;
        SwitchHistoryUser(SessionHistory, name);
        auto seat = std::make_unique<Seat>();
        Seat* s = seat.get();
        s->WeakFirst.LogOn(SessionHistory.Answers(), SessionHistory.Summary());
        KeepRunAnswers(s->Frm.Run(), SessionHistory, Settings);
        s->Frm.FOpenKadai = [s] {
            s->Kadai.Renew(Settings.UserPath);
            return s->Kadai.Choices(SessionHistory.Answers(), QDate::currentDate());
        };
        s->Frm.Run().SetDrawMondaiSet([s](TMondai& set, const QString& text, TSettings& settings, MondaiRandom& rng) {
            if (const TKadai* k = s->Kadai.Find(s->Frm.Run().Kadai()))
                return DrawKadaiSet(set, *k, settings, rng, SessionHistory.Answers(), s->WeakFirst);
            return DrawMondaiSetByHistory(set, text, settings, rng, SessionHistory.Answers(), SessionHistory.Summary(),
                                          &s->WeakFirst);
        });
        s->Frm.ShowKadai();
        s->Frm.show();
        return seat;
    }

private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init()
    {
        ResetProgramState();
        m_folder = std::make_unique<ScratchFolder>();
        QDir(m_folder->path()).mkpath("mondai");
        QDir(m_folder->path()).mkpath("busyu");
        writeText("mondai/6.dat", kSixDat);
        writeText("mondai/5.dat", kFiveDat);
        writeText("busyu/busyu.dat", "9,にんべん,1\r\n30,くち+くちへん,1\r\n60,ぎょうにんべん,1\r\n"
                                     "85,さんずい+みず,1\r\n163,おおざと,2\r\n170,こざとへん,1\r\n");
        writeText("busyu/iti.dat", "1,へん\r\n2,つくり\r\n");
        for (const QString picture : {"9", "30", "60", "85", "163", "170", "iti1", "iti2"}) {
            QImage img(46, 46, QImage::Format_RGB32);
            img.fill(QColor(picture.size() * 40, 100, 200));
            QVERIFY(img.save(m_folder->path() + QString("busyu/%1.jpg").arg(picture), "JPG"));
        }
        Settings.MondaiPath = m_folder->path() + "mondai/";
        Settings.BusyuPath = Settings.BusyuItiPath = m_folder->path() + "busyu/";
        Settings.CheckUnderLevel = false;
        Settings.MondaiKazu = 5;
        ReloadBusyuTables();
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
        WriteUserFile(QStringLiteral("aoi"), PasswordOf(QStringLiteral("aoi")), {});
        WriteUserFile(QStringLiteral("riku"), PasswordOf(QStringLiteral("riku")), {});
    }
    void cleanup()
    {
        SessionHistory.LogOff();
        m_boxes.reset();
        m_folder.reset();
    }

    void givenSeenDoneAndCounted()
    {
        // The teacher gives one: ６級, さんずい, one set, by three days from now.
        auto teacher = classWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!teacher->Reading(), ReadingWaitMs);
        teacher->PgCntClass->setCurrentIndex(teacher->PgCntClass->indexOf(teacher->StGrdKadai->parentWidget()));
        QCOMPARE(teacher->KadaiCells().rowCount(), 0);
        const QDate due = QDate::currentDate().addDays(3);
        bool filled = false;
        WhenDialogShows<TFrmKadai>([&filled, due](TFrmKadai& dialog) {
            dialog.CobLevel->setCurrentIndex(dialog.CobLevel->findData(6));
            QStringList items;
            for (int i = 0; i < dialog.LstBusyu->count(); ++i)
                items.append(dialog.LstBusyu->item(i)->text());
            QCOMPARE(items, (QStringList{"にんべん（1問）", "さんずい（3問）", "おおざと（1問）"}));
            dialog.LstBusyu->item(1)->setCheckState(Qt::Checked);
            dialog.EdtSets->setValue(1);
            dialog.DteDue->setDate(due);
            filled = true;
            dialog.BtnOk->click();
        });
        teacher->BtnKadaiNew->click();
        QVERIFY(filled);
        QCOMPARE(Column(teacher->KadaiCells(), 0), QStringList{"６級"});
        QCOMPARE(Column(teacher->KadaiCells(), 1), QStringList{"さんずい"});
        QCOMPARE(Column(teacher->KadaiCells(), 4), QStringList{ClassText::KadaiFinishedOf.arg(0).arg(2)});

        // Both learners see it on the level screen.
        const QString offered = QStringLiteral("６級（さんずい）を 1回　あと1回　%1月%2日まで").arg(due.month()).arg(due.day());
        for (const QString& name : {QStringLiteral("riku"), QStringLiteral("aoi")}) {
            auto seat = logOn(name);
            QVERIFY2(seat->Frm.BtnKadai->isVisible(), qPrintable(name));
            QCOMPARE(seat->Frm.CobKadai->count(), 1);
            QCOMPARE(seat->Frm.CobKadai->itemText(0), offered);
            if (name != QStringLiteral("aoi"))
                continue;
            // aoi does it: a set of the three kanji of さんずい, answered to its score.
            QTest::mouseClick(seat->Frm.BtnKadai, Qt::LeftButton);
            QCOMPARE(seat->Frm.FRun.Kadai(), 1);
            QCOMPARE(seat->Frm.FRun.MondaiSet().size(), size_t(3));
            while (seat->Frm.FRun.Step() != TMondaiStep::NewSet) {
                if (seat->Frm.FRun.Step() == TMondaiStep::Judge)
                    QTest::mouseClick(seat->Frm.RdBtnBusyus[1], Qt::LeftButton);
                QTest::mouseClick(seat->Frm.BtnNext, Qt::LeftButton);
            }
            QTest::mouseClick(seat->Frm.BtnEnd, Qt::LeftButton);
            QVERIFY(seat->Frm.PnlLevel->isVisible());
            QVERIFY(!seat->Frm.BtnKadai->isVisible()); // done: no longer offered
        }
        SessionHistory.LogOff();

        // The teacher reads the class again: one of the two has done it.
        teacher->BtnRenew->click();
        QTRY_VERIFY_WITH_TIMEOUT(!teacher->Reading(), ReadingWaitMs);
        QCOMPARE(Column(teacher->KadaiCells(), 4), QStringList{ClassText::KadaiFinishedOf.arg(1).arg(2)});
        QCOMPARE(Column(teacher->KadaiLearnerCells(), 0), (QStringList{"aoi", "riku"}));
        QCOMPARE(Column(teacher->KadaiLearnerCells(), 2), (QStringList{"1 / 1", "0 / 1"}));
        QCOMPARE(Column(teacher->KadaiLearnerCells(), 3), (QStringList{"3", "0"}));
        QCOMPARE(Column(teacher->KadaiLearnerCells(), 5), (QStringList{ClassText::KadaiFinishedMark, ""}));
        QVERIFY2(m_boxes->texts().isEmpty(), qPrintable(m_boxes->texts().join(u'|')));
    }

    // The teacher takes one back: it is asked first, and then it is gone
    // for the learners too.
    void takenBack()
    {
        ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) {
            AddKadai(l, TKadai{0, "6", {}, 2, QDate::currentDate().addDays(1), 0});
            AddKadai(l, TKadai{0, "5", {}, 1, QDate::currentDate().addDays(2), 0});
        });
        auto teacher = classWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!teacher->Reading(), ReadingWaitMs);
        QCOMPARE(teacher->KadaiCells().rowCount(), 2);
        teacher->StGrdKadai->selectRow(0); // the latest due first: ５級
        m_boxes->answers.enqueue(MsgAnswer::No);
        teacher->BtnKadaiRemove->click();
        QCOMPARE(teacher->KadaiCells().rowCount(), 2);
        m_boxes->answers.enqueue(MsgAnswer::Yes);
        teacher->BtnKadaiRemove->click();
        QCOMPARE(Column(teacher->KadaiCells(), 0), QStringList{"６級"});
        auto seat = logOn(QStringLiteral("riku"));
        QCOMPARE(seat->Frm.CobKadai->count(), 1);
        QVERIFY(seat->Frm.CobKadai->itemText(0).startsWith(QStringLiteral("６級を 2回")));
    }

    // A damaged file of assignments, or something else in its place: the
    // learner is offered none and told nothing (nothing they could mend),
    // the teacher's window names the file among those it could not read,
    // and nothing in the folder changes.
    void damagedFileIsNamedNotFatal_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("listed");
        QTest::newRow("empty") << "empty" << false;
        QTest::newRow("garbage") << "garbage" << true;
        QTest::newRow("cut in its middle") << "cut" << true;
        QTest::newRow("a folder in its place") << "folder" << true;
        QTest::newRow("a named pipe in its place") << "pipe" << true;
        QTest::newRow("a link to /dev/zero") << "zero" << true;
        QTest::newRow("a link to a good copy") << "link" << true;
        QTest::newRow("one byte beyond its bound") << "huge" << true;
    }
    void damagedFileIsNamedNotFatal()
    {
        QFETCH(QString, damage);
        QFETCH(bool, listed);
        const QString path = KadaiFilePath(Settings.UserPath);
        const QString copy = m_folder->path() + QStringLiteral("copy/");
        QDir().mkpath(copy);
        ChangeKadaiFile(copy, [](TKadaiList& l) { AddKadai(l, TKadai{0, "6", {}, 1, QDate::currentDate(), 0}); });
        const QByteArray good = [&copy] {
            QFile f(KadaiFilePath(copy));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const auto write = [&path](const QByteArray& bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        if (damage == "empty")
            write({});
        else if (damage == "garbage")
            write("\x01\xff this is no line of ours\r\n");
        else if (damage == "cut")
            write(good.left(good.size() / 2));
        else if (damage == "folder")
            QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        else if (damage == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (damage == "zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        else if (damage == "link")
            QVERIFY(QFile::link(KadaiFilePath(copy), path));
        else
            write(QByteArray(int(RulesOf(FileKind::Kadai).maxBytes) + 1, 'A'));
        const QMap<QString, QByteArray> before = RegularFiles(m_folder->path());

        auto seat = logOn(QStringLiteral("aoi"));
        QCOMPARE(seat->Frm.CobKadai->count(), 0);
        QVERIFY(!seat->Frm.BtnKadai->isVisible());
        QVERIFY2(m_boxes->texts().isEmpty(), qPrintable(m_boxes->texts().join(u'|')));
        seat.reset();
        SessionHistory.LogOff();

        auto teacher = classWindow();
        QTRY_VERIFY_WITH_TIMEOUT(!teacher->Reading(), ReadingWaitMs);
        QCOMPARE(teacher->KadaiCells().rowCount(), 0);
        QCOMPARE(Column(teacher->ProblemCells(), 0).contains(KadaiFileName), listed);
        QCOMPARE(teacher->Class().Learners.size(), size_t(2));
        QCOMPARE(RegularFiles(m_folder->path()), before);
    }

    // A copy made before there were assignments: its class window passes
    // the file and its lock over (as it does its own hidden files), and its
    // logon knows only the user files.
    void anOlderCopyPassesTheFileOver()
    {
        const Previous::TClassFolder before = Previous::ListClassFolder(m_folder->path());
        ChangeKadaiFile(Settings.UserPath, [](TKadaiList& l) { AddKadai(l, TKadai{0, "6", {85}, 1, QDate::currentDate(), 0}); });
        QFile lock(KadaiFilePath(Settings.UserPath) + QStringLiteral(".lock")); // as a copy killed while writing leaves it
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.close();
        QVERIFY(QFileInfo::exists(KadaiFilePath(Settings.UserPath)));
        const Previous::TClassFolder after = Previous::ListClassFolder(m_folder->path());
        QCOMPARE(after.Learners, before.Learners);
        QCOMPARE(after.Learners.size(), 2);
        QCOMPARE(after.Problems, before.Problems);
        QVERIFY(!after.Problems.contains(KadaiFileName));
        QStringList names = UserNamesInFolder(Settings.UserPath);
        names.sort();
        QCOMPARE(names, (QStringList{"aoi", "riku"}));
        // This copy lists no problem either: the file is the class's own.
        const TClassFolder now = ListClassFolder(m_folder->path());
        QCOMPARE(now.Learners.size(), size_t(2));
        for (const TFileProblem& p : now.Problems)
            QVERIFY2(!p.FileName.startsWith(KadaiFileName), qPrintable(p.FileName));
    }
};

QTEST_MAIN(TstKadaiWindows)
#include "tst_kadai_windows.moc"
