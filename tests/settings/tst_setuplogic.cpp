// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's decisions without a window: the folder check.
#include "common/AppState.h"
#include "settings/SetupLogic.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestSetupLogic : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + "/" + name + "/"; }

private slots:
    void init()
    {
        ResetProgramState();
        QVERIFY(m_dir.isValid());
        Settings.MondaiPath = "set-m/";
        Settings.BusyuPath = "set-b/";
        Settings.BusyuItiPath = "set-i/";
        Settings.UserPath = "set-u/";
    }

    void checkSetupFoldersAsksInOrder()
    {
        ScriptedMessageBoxes boxes;
        TSetupValues v = OpeningSetupValues();
        v.MondaiPath = path("a");
        v.BusyuPath = path("b");
        v.BusyuItiPath = path("c");
        v.UserPath = path("d");
        for (MsgAnswer a : {MsgAnswer::Ok, MsgAnswer::Cancel, MsgAnswer::Ok, MsgAnswer::Cancel})
            boxes.answer(a);
        CheckSetupFolders(v);
        QCOMPARE(boxes.texts(), QStringList({
                                    "問題データのフォルダが存在しません。新しくフォルダを作成しますか？",
                                    "部首ファイルのフォルダが存在しません。新しくフォルダを作成しますか？",
                                    "部首位置ファイルのフォルダが存在しません。新しくフォルダを作成しますか？",
                                    "ユーザーデータのフォルダが存在しません。新しくフォルダを作成しますか？",
                                }));
        for (const auto& s : boxes.shown) {
            QCOMPARE(s.kind, MsgKind::Warning);
            QCOMPARE(s.buttons, MsgButtons::OkCancel);
        }
        QVERIFY(QDir(path("a")).exists());
        QVERIFY(!QDir(path("b")).exists());
        QVERIFY(QDir(path("c")).exists());
        QVERIFY(!QDir(path("d")).exists());
        QCOMPARE(v.MondaiPath, path("a"));
        QCOMPARE(v.BusyuPath, QString("set-b/"));
        QCOMPARE(v.BusyuItiPath, path("c"));
        QCOMPARE(v.UserPath, QString("set-u/"));
    }

    void onlyTheLastLevelIsCreated()
    {
        ScriptedMessageBoxes boxes;
        TSetupValues v = OpeningSetupValues();
        v.MondaiPath = path("x") + "y/";
        v.BusyuPath = v.BusyuItiPath = v.UserPath = m_dir.path();
        CheckSetupFolders(v);
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY(!QDir(path("x")).exists());
        QCOMPARE(v.MondaiPath, path("x") + "y/");
    }

    void existingFoldersAskNothing()
    {
        ScriptedMessageBoxes boxes;
        TSetupValues v = OpeningSetupValues();
        v.MondaiPath = m_dir.path() + "/";
        v.BusyuPath = m_dir.path();
        v.BusyuItiPath = "."; // relative to the current directory
        v.UserPath = "";      // a file name alone lies in the current directory
        CheckSetupFolders(v);
        QVERIFY(boxes.shown.isEmpty());
    }

    void badNumberIsRefusedBeforeTheFolders()
    {
        ScriptedMessageBoxes boxes;
        TSetupValues v = OpeningSetupValues();
        v.GokakuLine = "x";
        v.MondaiPath = path("never");
        const TSetupOutcome ok = SetupOk(v);
        QCOMPARE(ok.refused, std::optional<SetupNumber>(SetupNumber::GokakuLine));
        QVERIFY(!ok.close);
        QCOMPARE(boxes.texts(), QStringList{"合格ラインには 0 から 100 までの整数を入力してください"});
        QVERIFY(!QDir(path("never")).exists());
        QCOMPARE(Settings.MondaiPath, QString("set-m/"));
    }
};

QTEST_GUILESS_MAIN(TestSetupLogic)
#include "tst_setuplogic.moc"
