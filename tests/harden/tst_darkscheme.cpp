// SPDX-License-Identifier: GPL-3.0-or-later
// A dark colour scheme changes nothing on screen: every window of the
// program, in the states that show its texts, is drawn pixel for pixel as
// under the light scheme, and no control that shows text shows it in the
// colour of its background. With HOTARU_SHOTS set to a folder, the windows
// as drawn under the dark scheme are saved there.
#include "common/AppState.h"
#include "common/ProgramFolder.h"
#include "common/QtMessageBoxes.h"
#include "common/TextFile.h"
#include "quiz/BusyuTable.h"
#include "quiz/TBusyuMeiEdit.h"
#include "quiz/TFrmMain.h"
#include "results/TFrmSeiseki.h"
#include "settings/Settings.h"
#include "settings/TFrmHelp.h"
#include "settings/TFrmSetup.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include "users/TFrmLogon.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// A dark scheme as desktops give it.
QPalette darkPalette()
{
    QPalette p;
    const QColor dark(53, 53, 53), darker(35, 35, 35), light(240, 240, 240);
    // Widgets read the group that fits their state, so all three are filled. Only the text roles
    // differ between them: disabled text is grey 127 instead of 240, on the same backgrounds.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = g == QPalette::Disabled ? QColor(127, 127, 127) : light;
        p.setColor(g, QPalette::Window, dark);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, darker);
        p.setColor(g, QPalette::AlternateBase, dark);
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, dark);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::BrightText, Qt::red);
        p.setColor(g, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(g, QPalette::HighlightedText, darker);
        p.setColor(g, QPalette::ToolTipBase, darker);
        p.setColor(g, QPalette::ToolTipText, light);
        p.setColor(g, QPalette::Light, QColor(80, 80, 80));
        p.setColor(g, QPalette::Midlight, QColor(66, 66, 66));
        p.setColor(g, QPalette::Mid, QColor(40, 40, 40));
        p.setColor(g, QPalette::Dark, QColor(25, 25, 25));
        p.setColor(g, QPalette::Shadow, Qt::black);
    }
    return p;
}

// Sums the differences of the three channels, so the result runs from 0 for equal colours to 765
// for black on white. Light 240 text on the 53 background gives 3 * 187 = 561, disabled 127 text
// on it 3 * 74 = 222.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The background a control's text is drawn on: its own fill, or that of the
// nearest parent that fills its background.
QColor backgroundOf(const QWidget* w, QPalette::ColorRole own)
{
    // Controls with a Base or Button background paint it themselves, so their own palette answers.
    // Only text on the Window role lets what lies behind the control show through.
    if (own != QPalette::Window)
        return w->palette().color(own);
    // The walk starts at the control itself, as a label may fill its own background. A window ends
    // it even without autoFillBackground, because a window's background is painted anyway.
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(QPalette::Window);
    return w->palette().color(QPalette::Window);
}

// The colours come from the palette, not from sampled pixels; the name serves only the failure
// messages.
struct Shown {
    QString name;
    QColor text;
    QColor back;
};

// Every control on show that shows text, with the colours of its text and
// of the background it is drawn on.
QList<Shown> textControls(QWidget* window)
{
    QList<Shown> shown;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Passes over controls on hidden tab pages, and those that belong to another window
        // although they descend from this one, such as the popup list of a combo box.
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        const QString name = QString("%1 %2").arg(w->metaObject()->className(), w->objectName());
        // These defaults hold for labels, check boxes, group boxes and tab bars, which is why
        // their branches below are empty: they only keep the control from reaching the final
        // continue.
        QPalette::ColorRole text = QPalette::WindowText, back = QPalette::Window;
        // The order of the tests counts. A check box is also a QAbstractButton and must be caught
        // first, or it would be measured as ButtonText on Button. Radio buttons are kept out of
        // the button branch, match nothing after it and are not listed; only the pixel comparison
        // covers them. A control with empty text falls through in the same way.
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
        } else if (auto* c = qobject_cast<QCheckBox*>(w); c && !c->text().isEmpty()) {
        } else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty()) {
        } else if (qobject_cast<QTabBar*>(w)) {
        } else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()
                   && !qobject_cast<QRadioButton*>(w)) {
            text = QPalette::ButtonText, back = QPalette::Button;
        } else if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->text().isEmpty()) {
            text = QPalette::Text, back = QPalette::Base;
        } else if (auto* m = qobject_cast<QPlainTextEdit*>(w); m && !m->toPlainText().isEmpty()) {
            text = QPalette::Text, back = QPalette::Base;
        } else if (auto* cb = qobject_cast<QComboBox*>(w); cb && !cb->currentText().isEmpty()) {
            text = QPalette::ButtonText, back = QPalette::Button;
        } else if (qobject_cast<QAbstractItemView*>(w)) {
            // Item views are listed even when they hold no items, since their text is not looked
            // at here.
            text = QPalette::Text, back = QPalette::Base;
        } else {
            continue;
        }
        // A widget's palette answers for its current state, so a disabled control is measured with
        // its greyed colours.
        shown.append({name, w->palette().color(text), backgroundOf(w, back)});
    }
    return shown;
}

} // namespace

// The folder, style and light palette are set up once for the whole run, the program's state anew
// before each data row. Each test supplies a way to make its window, and compareSchemes runs it
// once per scheme.
class TstDarkScheme : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Put back at the end, as some systems refuse to remove a temporary folder that is still the
    // current one.
    QString m_oldCwd;
    QPalette m_light;
    // Made anew by init for each data row; messageBox drops it early to get the real boxes.
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;

    // The folder in the path must exist already. A failed QVERIFY here leaves only this helper;
    // the calling function runs on with the failure recorded.
    void writeText(const QString& rel, const QString& text)
    {
        QFile f(m_dir.filePath(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(EncodeFileText(text, TextEncoding::Cp932));
    }

    void writeJpeg(const QString& rel, const QColor& colour)
    {
        QImage img(46, 46, QImage::Format_RGB32);
        img.fill(colour);
        QVERIFY(img.save(m_dir.filePath(rel), "JPG"));
    }

    struct Drawing {
        QImage image;
        QList<Shown> controls;
    };

    static Drawing draw(QWidget* window)
    {
        window->show();
        // Only a warning, because grab() renders the widget itself and does not read the screen.
        if (!QTest::qWaitForWindowExposed(window))
            qWarning("window not exposed");
        QCoreApplication::processEvents();
        return {window->grab().toImage(), textControls(window)};
    }

    // What `drawIt` draws under the light and then under the dark scheme; a
    // message names the first control drawn otherwise.
    void compareSchemes(const QString& what, const std::function<Drawing()>& drawIt)
    {
        // Index 0 holds the light drawing, index 1 the dark one.
        Drawing drawings[2];
        for (int dark = 0; dark < 2; ++dark) {
            // The palette is set before drawIt runs, so the window is also created under the
            // scheme and colours picked in its constructor are tested too.
            QApplication::setPalette(dark ? darkPalette() : m_light);
            drawings[dark] = drawIt();
        }
        // Restored before the checks, since a failing one returns at once and would leave the dark
        // palette to the next test.
        QApplication::setPalette(m_light);
        if (qEnvironmentVariableIsSet("HOTARU_SHOTS"))
            drawings[1].image.save(QDir(qEnvironmentVariable("HOTARU_SHOTS")).filePath(what + ".png"));
        const QList<Shown>& light = drawings[0].controls;
        const QList<Shown>& dark = drawings[1].controls;
        // With an empty list the loop below would pass without having checked a thing.
        QVERIFY2(!dark.isEmpty(), qPrintable(what));
        // The loop reads both lists by one index and relies on equal length and order, which holds
        // when both windows build the same controls.
        QCOMPARE(dark.size(), light.size());
        for (int i = 0; i < dark.size(); ++i) {
            const QString where = what + ": " + dark[i].name;
            QVERIFY2(dark[i].text == light[i].text && dark[i].back == light[i].back,
                     qPrintable(where + QString(" %1 on %2 instead of %3 on %4")
                                            .arg(dark[i].text.name(), dark[i].back.name(), light[i].text.name(),
                                                 light[i].back.name())));
            // Equal colours under both schemes could still be unreadable, hence a minimum
            // distance: 127 on 53 gives 222 and passes, 80 on 53 gives 81 and fails.
            QVERIFY2(distance(dark[i].text, dark[i].back) >= 100,
                     qPrintable(where + QString(" shows %1 on %2").arg(dark[i].text.name(), dark[i].back.name())));
        }
        // Comes last because it cannot name the control at fault. It catches what the palettes do
        // not tell, such as text painted by a widget's own code.
        QVERIFY2(drawings[1].image == drawings[0].image, qPrintable(what + " is drawn otherwise under the dark scheme"));
    }

    // Takes ownership of what make returns. The window is built afresh for each scheme and deleted
    // once its drawing is taken, so neither drawing inherits state from the other's widgets.
    void compareWindows(const QString& what, const std::function<QWidget*()>& make)
    {
        compareSchemes(what, [&] {
            const std::unique_ptr<QWidget> window(make());
            return draw(window.get());
        });
    }

    // Shows the window before playing, so that the clicks reach widgets that are on show. The
    // caller owns the result.
    TFrmMain* mainWindow(const std::function<void(TFrmMain&)>& play)
    {
        auto* frm = new TFrmMain;
        frm->show();
        play(*frm);
        return frm;
    }

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        // Read after setStyle, so that it is the palette of Fusion and not of the platform's own
        // style.
        m_light = QApplication::style()->standardPalette();
        // A blinking cursor would make two drawings of one window differ.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        m_oldCwd = QDir::currentPath();
        // Must come before the mkdir calls below, whose paths are relative.
        QVERIFY(QDir::setCurrent(m_dir.path()));
        for (const char* folder : {"mondai", "busyu"})
            QVERIFY(QDir().mkdir(folder));
        // The last number of each line repeats one of the four before it: 149 in the first, 9 in
        // the second. All numbers used here have a name in busyu.dat and a picture below.
        writeText("mondai/6.dat", "語,9,149,30,85,149\r\n休,9,30,40,64,9\r\n");
        writeText("busyu/busyu.dat", "9,にんべん,1\r\n30,くち,1\r\n40,うかんむり,3\r\n64,てへん,1\r\n85,さんずい,1\r\n"
                                     "149,ごんべん,1\r\n");
        writeText("busyu/iti.dat", "1,へん\r\n3,かんむり\r\n");
        // The number serves as the red channel, so no two pictures have the same colour.
        for (int n : {9, 30, 40, 64, 85, 149})
            writeJpeg(QString("busyu/%1.jpg").arg(n), QColor(n, 100, 200));
        writeJpeg("busyu/iti1.jpg", Qt::red);
        writeText("readme.txt", "ほたる君の使い方\r\n部首を選び、名前をひらがなで入力します。\r\n");
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    void init()
    {
        // The reset comes first, so that the settings below are laid over a fresh state.
        ResetProgramState();
        ClearBusyuTables();
        SetProgramFolderForTesting(m_dir.path());
        Settings.MondaiPath = m_dir.filePath("mondai/");
        Settings.BusyuPath = Settings.BusyuItiPath = m_dir.filePath("busyu/");
        // Both windows of a comparison must ask the same questions, so chance is switched off. The
        // count of two matches the two lines of 6.dat.
        Settings.RandomMondai = false;
        Settings.MondaiKazu = 2;
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
    }
    void cleanup() { m_boxes.reset(); }

    void mainWindow_data()
    {
        // The steps mainWindow plays in order; an empty list leaves the window as it opens.
        QTest::addColumn<QStringList>("presses");
        QTest::newRow("main-levels") << QStringList{};
        QTest::newRow("main-question") << QStringList{"level"};
        QTest::newRow("main-judged-right") << QStringList{"level", "right", "next"};
        QTest::newRow("main-judged-wrong") << QStringList{"level", "wrong", "next"};
        // Each question takes an answer and two presses of next, the first to have it judged and
        // the second to go on. After two questions the score is on show.
        QTest::newRow("main-score") << QStringList{"level", "right", "next", "next", "wrong", "next", "next"};
    }
    void mainWindow()
    {
        QFETCH(QStringList, presses);
        LogonUserName = "taro";
        compareWindows(QTest::currentDataTag(), [&] {
            // Set inside the lambda, which runs once per scheme: the second window must start at
            // the same question as the first, wherever that one left off.
            Settings.MondaiOrderNext = 1;
            return mainWindow([&](TFrmMain& frm) {
                for (const QString& press : presses) {
                    if (press == "level")
                        QTest::mouseClick(frm.BtnLevel6, Qt::LeftButton);
                    else if (press == "next")
                        QTest::mouseClick(frm.BtnNext, Qt::LeftButton);
                    else {
                        // Right and wrong choose the same button and differ only in the typed
                        // name, so the wrong answer is wrong by its name alone.
                        QTest::mouseClick(frm.RdBtnBusyus[2], Qt::LeftButton);
                        frm.EdtBusyuMei->setText(press == "right" ? "ごんべん" : "ごん");
                    }
                }
                // Pins the focus, so that the focus frame lies on the same button in both
                // drawings.
                frm.BtnNext->setFocus();
            });
        });
    }

    void logonDialog()
    {
        compareWindows("logon", [] {
            auto* dlg = new TFrmLogon;
            dlg->Tag = 0;
            return dlg;
        });
    }

    void setupDialog_data()
    {
        // The number is cast to SetupPage, so these rows depend on the values of that enumeration.
        QTest::addColumn<int>("page");
        QTest::newRow("setup-options") << 0;
        QTest::newRow("setup-user") << 1;
        QTest::newRow("setup-folders") << 2;
    }
    void setupDialog()
    {
        QFETCH(int, page);
        // textControls leaves out empty line edits, so the user's data is given text to show.
        LogonUserName = "taro";
        LogonPassword = "pw";
        Settings.FullName = "山田 太郎";
        compareWindows(QTest::currentDataTag(), [page] {
            auto* dlg = new TFrmSetup(nullptr, static_cast<SetupPage>(page));
            dlg->BtnOk->setFocus();
            return dlg;
        });
    }

    void helpWindow()
    {
        compareWindows("help", [] {
            auto* help = new TFrmHelp;
            help->Open();
            return help;
        });
    }

    void resultsWindow()
    {
        LogonUserName = "taro";
        compareWindows("results", [] {
            auto* w = new TFrmSeiseki;
            // Answers with fixed text whatever name it is asked for, so no results file is needed
            // and both drawings show the same rows.
            w->FLoadSeiseki = [](const QString&) {
                return QString("taro\r\npw\r\n70,7,10,-,6,2026/12/14\r\n60,6,10,-,5,2026/12/15\r\n"
                               "90,9,10,3,2-,2026/12/16\r\n");
            };
            return w;
        });
    }

    // The real message box, drawn while it waits for its answer.
    void messageBox_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("box-warning") << int(MsgKind::Warning);
        QTest::newRow("box-plain") << int(MsgKind::Plain);
    }
    void messageBox()
    {
        QFETCH(int, kind);
        m_boxes.reset(); // the real boxes
        // Calls compareSchemes directly, as there is no widget to hand to compareWindows: the box
        // exists only while show() runs.
        compareSchemes(QTest::currentDataTag(), [kind] {
            Drawing drawing;
            // Queued before show(), which blocks until the box is answered; the timer then fires
            // in the box's own event loop. Capturing drawing by reference holds, since the box is
            // closed here and show() returns only afterwards.
            QTimer::singleShot(0, [&drawing] {
                QWidget* box = QApplication::activeModalWidget();
                drawing = draw(box);
                // Ends the wait in show(); without it the test would hang. The answer itself is
                // not used.
                box->close();
            });
            QtMessageBoxes().show(MsgKind(kind), "問題をすべて出題しました。出題を終わります。", MsgButtons::OkCancel);
            return drawing;
        });
    }
};

// Creates the QApplication that the widgets need before the test object is made and its slots are
// run.
QTEST_MAIN(TstDarkScheme)
#include "tst_darkscheme.moc"
