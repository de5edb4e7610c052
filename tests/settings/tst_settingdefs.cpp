// SPDX-License-Identifier: GPL-3.0-or-later
// The table of settings read by everything that knows a setting: the start
// values, the settings file's reader and writer, the dialog's arrows,
// refusals and リセット. Every row of the table is walked, so a setting that
// one of them knows otherwise shows here.
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/TextFile.h"
#include "settings/IniFile.h"
#include "settings/SettingDefs.h"
#include "settings/SetupLogic.h"
#include "settings/TFrmSetup.h"
#include "settings/TUpDown.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

QString name(const TSettingDef& def)
{
    return SettingText(def.Name);
}

// A setting as text, whatever its kind.
QString valueText(const TSettings& s, const TSettingDef& def)
{
    return std::visit(Overloaded{
                          [&](int TSettings::*f) { return QString::number(s.*f); },
                          [&](bool TSettings::*f) { return QString(s.*f ? "true" : "false"); },
                          [&](QString TSettings::*f) { return s.*f; },
                      },
                      def.Field);
}

// Every setting away from its start value and inside its range.
TSettings unusualSettings()
{
    TSettings s;
    for (const TSettingDef& def : SettingDefs)
        std::visit(Overloaded{
                       [&](int TSettings::*f) { s.*f = def.Min + 1; },
                       [&](bool TSettings::*f) { s.*f = def.Start == 0; },
                       [&](QString TSettings::*f) { s.*f = "/unusual/" + name(def) + "/"; },
                   },
                   def.Field);
    return s;
}

// How refusals name the number boxes.
const QHash<QString, QString> kBoxNames = {{"MondaiKazu", "出題問題数"},
                                           {"GokakuLine", "合格ライン"},
                                           {"UnderLevelHindo", "下級の出題頻度"},
                                           {"MondaiOrderStart", "「ランダムに出題しない」の「番目から」"},
                                           {"DailyGoal", "1日の目標"}};

// The arrows bound to a number box.
TUpDown* arrowsOf(const TFrmSetup& dlg, const QLineEdit* box)
{
    for (TUpDown* upDown : dlg.findChildren<TUpDown*>())
        if (upDown->associate() == box)
            return upDown;
    return nullptr;
}

} // namespace

class TstSettingDefs : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;

    TMemIniFile writtenFile()
    {
        return TMemIniFile::FromText(LoadTextFile(IniFilePath(LogonUserName)));
    }

private slots:
    void init()
    {
        ResetProgramState();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        SetProgramFolderForTesting(m_dir.path());
        LogonUserName = "taro";
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
    }
    void cleanup() { m_boxes.reset(); }

    void everyNumberSettingHasARangeAroundItsStart()
    {
        for (const TSettingDef& def : SettingDefs)
            if (std::holds_alternative<int TSettings::*>(def.Field))
                QVERIFY2(def.Min <= def.Start && def.Start <= def.Max, qPrintable(name(def)));
    }

    // The arrows stop at the ends of the table's range, and a text just
    // outside it is refused by OK with the table's name and range.
    void numberBoxesFollowTheTable()
    {
        Settings.CheckUnderLevel = true;
        Settings.RandomMondai = false;
        int numbers = 0;
        for (const TSettingDef& def : SettingDefs) {
            if (!IsNumberBox(def))
                continue;
            ++numbers;
            TFrmSetup dlg(nullptr, SetupPage::Option);
            auto* edit = qobject_cast<QLineEdit*>(dlg.BoxOf(def));
            QVERIFY2(edit, qPrintable(name(def)));
            TUpDown* upDown = arrowsOf(dlg, edit);
            QVERIFY2(upDown, qPrintable(name(def)));
            edit->setText(QString::number(def.Max));
            upDown->upButton()->click();
            QCOMPARE(edit->text(), QString::number(def.Max));
            edit->setText(QString::number(def.Min));
            upDown->downButton()->click();
            QCOMPARE(edit->text(), QString::number(def.Min));

            m_boxes->clear();
            const QString before = valueText(Settings, def);
            edit->setText(QString::number(def.Max + 1));
            dlg.BtnOk->click();
            QCOMPARE(m_boxes->texts(), QStringList{QString("%1には %2 から %3 までの整数を入力してください")
                                                       .arg(kBoxNames.value(name(def)))
                                                       .arg(def.Min)
                                                       .arg(def.Max)});
            QCOMPARE(valueText(Settings, def), before);
        }
        QCOMPARE(numbers, kBoxNames.size());
    }

    // Each number key of a file that is read comes into the table's range.
    void readIniBringsNumbersIntoTheirRange()
    {
        for (const TSettingDef& def : SettingDefs) {
            if (def.Section == TIniSection::None || !std::holds_alternative<int TSettings::*>(def.Field))
                continue;
            for (const int outside : {def.Min - 1, def.Max + 1}) {
                TMemIniFile ini;
                ini.WriteBool("IniFile", "LoadIniFile", true);
                ini.WriteInteger(SectionName(def.Section), SettingText(def.Key), outside);
                SaveFileAtomically(IniFilePath(LogonUserName), EncodeFileText(ini.ToText(), TextEncoding::Cp932),
                                   FileKind::UserSettings);
                ReadIni();
                QCOMPARE(valueText(Settings, def), QString::number(std::clamp(outside, def.Min, def.Max)));
            }
        }
    }

    // Saved from the dialog and read at the next logon, every kept setting
    // comes back, each under its key in its section; the others are never
    // written.
    void everyKeptSettingRoundTripsThroughTheFile()
    {
        const TSettings unusual = unusualSettings();
        Settings = unusual;
        WriteIni(OpeningSetupBoxes());
        Settings = TSettings{};
        ReadIni();
        const TMemIniFile file = writtenFile();
        for (const TSettingDef& def : SettingDefs) {
            const std::optional<QString> stored = file.Value(SectionName(def.Section), SettingText(def.Key));
            if (def.Section == TIniSection::None) {
                QVERIFY2(!file.Value("Option", name(def)) && !file.Value("Path", name(def)), qPrintable(name(def)));
                continue;
            }
            QVERIFY2(stored.has_value(), qPrintable(name(def)));
            QCOMPARE(valueText(Settings, def), valueText(unusual, def));
        }
    }

    // A fresh start shows in the dialog as リセット puts its page back, for
    // the pages whose boxes go back to the start values.
    void resetGivesTheStartValues()
    {
        const TSetupBoxes start = OpeningSetupBoxes();
        Settings = unusualSettings();
        for (SetupPage page : {SetupPage::Option, SetupPage::Env}) {
            TSetupBoxes v = OpeningSetupBoxes();
            ResetSetupPage(v, page);
            for (const TSettingDef& def : SettingDefs) {
                if (def.Page != page)
                    continue;
                if (IsCheckBox(def))
                    QCOMPARE(v.Checked(def), start.Checked(def));
                else
                    QCOMPARE(v.Text(def), start.Text(def));
            }
        }
    }
    // Every row that names a widget finds exactly one, of the kind its
    // setting needs and on its page; the dialog opens showing the settings,
    // and OK without a change gives every setting back as it was.
    void everyWidgetIsBoundThroughTheTable()
    {
        Settings = unusualSettings();
        for (const TSettingDef& def : SettingDefs)
            if (IsFolderBox(def)) {
                QVERIFY(QDir().mkpath(m_dir.filePath(name(def))));
                Settings.*std::get<QString TSettings::*>(def.Field) = m_dir.filePath(name(def)) + "/";
            }
        const TSettings before = Settings;
        TFrmSetup dlg(nullptr, SetupPage::Option);
        const TSetupBoxes shown = dlg.Boxes();
        const TSetupBoxes expected = BoxesShowing(Settings);
        int widgets = 0;
        for (const TSettingDef& def : SettingDefs) {
            if (!HasWidget(def)) {
                QVERIFY2(!dlg.BoxOf(def), qPrintable(name(def)));
                continue;
            }
            ++widgets;
            const QList<QWidget*> found = dlg.findChildren<QWidget*>(SettingText(def.Widget));
            QCOMPARE(found.size(), 1);
            QWidget* w = found.first();
            if (IsCheckBox(def)) {
                QVERIFY2(qobject_cast<QCheckBox*>(w), qPrintable(name(def)));
                QCOMPARE(shown.Checked(def), expected.Checked(def));
            } else {
                QVERIFY2(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w), qPrintable(name(def)));
                QCOMPARE(shown.Text(def), expected.Text(def));
            }
            if (def.Page)
                QVERIFY2(dlg.PgCntSetup->widget(int(*def.Page))->isAncestorOf(w), qPrintable(name(def)));
            else
                QVERIFY2(!dlg.PgCntSetup->isAncestorOf(w), qPrintable(name(def)));
        }
        QCOMPARE(widgets, 16);
        dlg.BtnOk->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(m_boxes->shown.isEmpty());
        for (const TSettingDef& def : SettingDefs)
            if (&def != &SettingDef(u"MondaiOrderNext"))
                QCOMPARE(valueText(Settings, def), valueText(before, def));
    }
};

QTEST_MAIN(TstSettingDefs)
#include "tst_settingdefs.moc"
