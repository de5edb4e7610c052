// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's decisions without a window: the folder check.
#include "common/AppState.h"
#include "settings/SetupLogic.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Fills the dialog's fields in a TSetupBoxes, runs CheckSetupFolders or SetupOk on them, then
// compares the questions asked, the folders on disk and the text left in the fields.
// ScriptedMessageBoxes stands in for the user: answers are queued before the call and the boxes
// shown are read back after it. init() resets the program state before each test, but the
// temporary directory lasts for the whole run, so tests must not reuse each other's folder names.
// The font tests only compare lists.
class TestSetupLogic : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + "/" + name + "/"; }

private slots:
    void init()
    {
        // The paths are set after the reset so that it cannot undo them. They differ from every
        // path typed in a test, which makes a field that fell back to its setting easy to tell.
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
        TSetupBoxes v = OpeningSetupBoxes();
        v.Text(SettingDef(u"MondaiPath")) = path("a");
        v.Text(SettingDef(u"BusyuPath")) = path("b");
        v.Text(SettingDef(u"BusyuItiPath")) = path("c");
        v.Text(SettingDef(u"UserPath")) = path("d");
        // The answers pair with the questions in order: Ok for a, Cancel for b, Ok for c, Cancel
        // for d. Alternating them shows that a refusal does not end the later checks.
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
        // An accepted folder keeps the typed text; a refused one returns to the value in Settings,
        // so path("b") becomes "set-b/".
        QCOMPARE(v.Text(SettingDef(u"MondaiPath")), path("a"));
        QCOMPARE(v.Text(SettingDef(u"BusyuPath")), QString("set-b/"));
        QCOMPARE(v.Text(SettingDef(u"BusyuItiPath")), path("c"));
        QCOMPARE(v.Text(SettingDef(u"UserPath")), QString("set-u/"));
    }

    void onlyTheLastLevelIsCreated()
    {
        ScriptedMessageBoxes boxes;
        TSetupBoxes v = OpeningSetupBoxes();
        v.Text(SettingDef(u"MondaiPath")) = path("x") + "y/";
        // These three exist already, so the single question counted below is about MondaiPath.
        v.Text(SettingDef(u"BusyuPath")) = v.Text(SettingDef(u"BusyuItiPath")) = v.Text(SettingDef(u"UserPath")) = m_dir.path();
        CheckSetupFolders(v);
        QCOMPARE(boxes.shown.size(), 1);
        // y/ would lie in x/, which is missing, so neither is made. The typed text stays, unlike
        // after a Cancel.
        QVERIFY(!QDir(path("x")).exists());
        QCOMPARE(v.Text(SettingDef(u"MondaiPath")), path("x") + "y/");
    }

    void existingFoldersAskNothing()
    {
        ScriptedMessageBoxes boxes;
        TSetupBoxes v = OpeningSetupBoxes();
        v.Text(SettingDef(u"MondaiPath")) = m_dir.path() + "/";
        v.Text(SettingDef(u"BusyuPath")) = m_dir.path();
        v.Text(SettingDef(u"BusyuItiPath")) = "."; // relative to the current directory
        v.Text(SettingDef(u"UserPath")) = "";      // a file name alone lies in the current directory
        CheckSetupFolders(v);
        QVERIFY(boxes.shown.isEmpty());
    }

    void badNumberIsRefusedBeforeTheFolders()
    {
        ScriptedMessageBoxes boxes;
        TSetupBoxes v = OpeningSetupBoxes();
        v.Text(SettingDef(u"GokakuLine")) = "x";
        // This folder is missing too, so a folder check run before the refusal would add a second
        // text to the list below.
        v.Text(SettingDef(u"MondaiPath")) = path("never");
        const TSetupOutcome ok = SetupOk(v);
        QCOMPARE(ok.refused, &SettingDef(u"GokakuLine"));
        QVERIFY(!ok.close);
        QCOMPARE(boxes.texts(), QStringList{"合格ラインには 0 から 100 までの整数を入力してください"});
        QVERIFY(!QDir(path("never")).exists());
        QCOMPARE(Settings.MondaiPath, QString("set-m/"));
    }
    // The kanji font list: the shipped default first, then the faces that
    // can show Japanese, without the Chinese and Korean variants of a face
    // that has a Japanese one.
    void kanziFontChoices_data()
    {
        QTest::addColumn<QStringList>("faces");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("none") << QStringList() << QStringList{"ＭＳ 明朝"};
        QTest::newRow("the default stays first") << QStringList{"IPAGothic", "ＭＳ 明朝", "IPAMincho"}
                                                 << QStringList{"ＭＳ 明朝", "IPAGothic", "IPAMincho"};
        // HK, KR, SC and TC drop out where the same name with JP is listed: seven faces leave two
        // after the default.
        QTest::newRow("variants of a face with JP")
            << QStringList{"Noto Sans CJK HK", "Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC",
                           "Noto Sans CJK TC", "Noto Serif CJK JP", "Noto Serif CJK SC"}
            << QStringList{"ＭＳ 明朝", "Noto Sans CJK JP", "Noto Serif CJK JP"};
        // No "Some CJK JP" is listed, so the SC face is kept.
        QTest::newRow("a variant without JP stays") << QStringList{"Some CJK SC", "Droid Sans Fallback"}
                                                    << QStringList{"ＭＳ 明朝", "Some CJK SC", "Droid Sans Fallback"};
    }
    void kanziFontChoices()
    {
        QFETCH(QStringList, faces);
        QFETCH(QStringList, choices);
        QCOMPARE(KanziFontChoices(faces), choices);
    }
};

QTEST_GUILESS_MAIN(TestSetupLogic)
#include "tst_setuplogic.moc"
