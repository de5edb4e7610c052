// SPDX-License-Identifier: GPL-3.0-or-later
// The run of question sets without a window: events in, what the window
// shows out. Each view is written down as one line of text, its parts in
// the order the window carries them out, followed by the step and the count
// of right answers after the event.
#include "common/AppState.h"
#include "common/TextFile.h"
#include "quiz/BusyuTable.h"
#include "quiz/MondaiRun.h"
#include "settings/Settings.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestState.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Five questions; the correct radical is in slot 1 except for 語 (slot 2).
const char* const kSixDat = "語,9,149,30,85,149\r\n"
                            "休,9,30,40,64,9\r\n"
                            "字,40,,9,,40\r\n"
                            "持,64,9,30,,64\r\n"
                            "海,85,30,9,40,85\r\n";
// Each line holds a radical's number, its accepted names joined by +, and the number of its
// position in iti.dat. 30 and 85 have two names, so tests can type the second (みず for 85) and
// still be right, while the screen shows the first.
const char* const kBusyuDat = "9,にんべん,1\r\n30,くち+くちへん,1\r\n40,うかんむり,3\r\n"
                              "64,てへん,1\r\n85,さんずい+みず,1\r\n149,ごんべん,1\r\n";

// The window system's colours by name, written out here so that the run's
// colours are checked against the numbers and not against themselves.
QString colourName(const QColor& c)
{
    // Lime and green are separate entries: (0,255,0) marks a right answer, (0,128,0) belongs to
    // the judge button and a passed score. Mixing them up would let a wrong shade pass.
    const struct {
        QColor colour;
        const char* name;
    } names[] = {{QColor(0, 255, 0), "lime"},    {QColor(0, 128, 0), "green"},
                 {QColor(255, 0, 0), "red"},      {QColor(0, 0, 255), "blue"},
                 {QColor(128, 0, 0), "maroon"},   {QColor(255, 69, 0), "orangered"}};
    for (const auto& n : names)
        if (n.colour == c)
            return n.name;
    // A colour outside the table comes out as #rrggbb, so a failed comparison still shows which
    // colour the run gave.
    return c.name();
}

// Gives caption and colour in one word, as in 正解率（&N）/red. The & that marks the shortcut key stays
// in, so a lost shortcut fails the comparison too.
QString button(const TNextButton& b)
{
    return b.Caption + "/" + colourName(b.Colour);
}

// Writes a judged view as the button, then the verdict, the marked slot and the name box, then the
// position of the radical.
QString judged(const TJudgedView& v)
{
    QString s = "judged " + button(v.Next);
    // A view without a judgement has nothing but the button to show. That happens when the correct
    // field is not a number: the run moves on, and the error text follows from describe().
    if (!v.Judgement)
        return s;
    // Each arg() call fills the lowest markers still open, so the calls must stay in this order:
    // three texts for %1 to %3, the slot for %4, three more texts for %5 to %7. An = for the name
    // box means that its text is left as the learner typed it.
    s += QString(" | %1%2 %3 | slot%4 %5 | name %6 %7")
             .arg(v.Seigo, v.SeigoKigo, colourName(v.SeigoColour))
             .arg(v.Judgement->CorrectSlot)
             .arg(colourName(v.PanelColour), v.NameBoxText.value_or("="), colourName(v.NameBoxColour));
    // Number 0 stands for no position. The part is then left out, which is how the rows with
    // position 0 and position 12 differ from one with へん.
    if (v.ItiNumber != 0)
        s += QString(" | iti %1 %2").arg(v.ItiNumber).arg(v.ItiWord);
    return s;
}

// The order is user, right answers, questions, frequency of the lower levels, level. In
// taro,2,3,-,6 the dash is the run's own text for lower levels not mixed in.
QString handOff(const TSeisekiHandOff& h)
{
    return QString("handoff %1,%2,%3,%4,%5").arg(h.User).arg(h.SeikaiCount).arg(h.MondaiKazu).arg(h.Hindo, h.Level);
}

QString stepName(TMondaiStep step)
{
    // There is no default branch, so a compiler that checks switches over enumerations can warn
    // when a step is added without a word for it here.
    switch (step) {
    case TMondaiStep::NextMondai: return "next";
    case TMondaiStep::Judge: return "judge";
    case TMondaiStep::Score: return "score";
    case TMondaiStep::NewSet: return "newset";
    }
    return "?";
}

// Turns a view into one comparable line by adding a part for each field that is set, so an
// unexpected extra part fails a test just as a missing one does. The order of the checks below is
// the order of the parts in the expected texts; moving one breaks the rows that have both parts.
QString describe(const TRunView& v, const TMondaiRun& run)
{
    QStringList d;
    if (v.ResetView)
        d << "reset";
    if (v.EnterRun)
        d << "enter " + *v.EnterRun;
    if (v.Mondai) {
        // Empty slots are kept in the join, so 字 with choices in slots 1 and 3 reads 40,,9, and
        // its trailing comma stands for the empty slot 4.
        const QStringList choices(v.Mondai->Choices.begin(), v.Mondai->Choices.end());
        d << QString("mondai %1 %2 %3 %4").arg(v.Mondai->MondaiNo, v.Mondai->Kanzi, choices.join(','),
                                               button(v.Mondai->Next));
    }
    if (!v.SetNote.isEmpty())
        d << "note " + v.SetNote;
    if (!v.AskName.isEmpty())
        d << "ask " + v.AskName;
    if (v.Judged)
        d << judged(*v.Judged);
    if (v.Score)
        d << QString("score %1 %2 %3 %4 %5")
                 .arg(v.Score->Score, v.Score->Seigo, colourName(v.Score->Colour), v.Score->GokakuLine,
                      button(v.Score->Next));
    if (v.HandOff)
        d << handOff(*v.HandOff);
    // Just two words are used: a kind other than Plain is written as warning.
    if (v.Message)
        d << (v.Message->Kind == MsgKind::Plain ? "plain " : "warning ") + v.Message->Text;
    // The page is written as the number of its enumerator, so reordering SetupPage changes the
    // expected "setup 2".
    if (v.SetupPage)
        d << QString("setup %1").arg(int(*v.SetupPage));
    if (v.LevelChoice)
        d << "levels";
    if (!v.Error.isEmpty())
        d << "error " + v.Error;
    // Step and count come from the run and not from the view, so the text shows the state after
    // the event. A view with no parts leaves just the tail, such as " @ next,1" with its leading
    // space; rows that expect nothing to happen rely on that.
    return d.join(" + ") + QString(" @ %1,%2").arg(stepName(run.Step())).arg(run.SeikaiCount());
}

// The questions a score screen lists as missed, one after another.
QString missed(const std::vector<TMissedMondai>& list)
{
    // One entry reads 休 9 にんべん へん | picked 9(にんべん) | typed x. With nothing picked the number and
    // the name are both empty, giving "picked ()". An empty list gives an empty text.
    QStringList entries;
    for (const TMissedMondai& m : list)
        entries << QString("%1 %2 %3 %4 | picked %5(%6) | typed %7")
                       .arg(m.Judgement.Kanzi, m.Judgement.SeikaiBusyu, m.BusyuMei, m.ItiWord,
                            m.Judgement.PickedBusyu, m.PickedBusyuMei, m.Judgement.Typed);
    return entries.join("; ");
}

// A view as describe() gives it, with what a score screen adds for a review:
// whether the set was a review and the questions it missed; and whether
// the set on show is a review.
QString describeWithReview(const TRunView& v, const TMondaiRun& run)
{
    // The score part is added even when nothing was missed, so such a row ends in "missed: " with
    // a space after the colon.
    QString d = describe(v, run);
    if (v.Score)
        d += QString(" | %1missed: %2").arg(v.Score->Review ? "review, " : "", missed(v.Score->Missed));
    // The mark follows the run's current set, not the view. It therefore stays on after the score
    // of a review and after leaving it, until another kind of set starts.
    if (run.SetKind() == TSetKind::Review)
        d += " [review]";
    return d;
}

} // namespace

// Most tests here are pairs: a _data function lists rows and the function of the same name runs
// once for each. Qt Test calls init() and cleanup() around each row, so every row starts with
// fresh files, a fresh run and the same seed, and no row can lean on the one before.
class TstMondaiRun : public QObject {
    Q_OBJECT

private:
    // Holds the problem and radical files of the current row. Destroying it deletes the directory
    // with them.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared before m_run, so it is destroyed after the run that was built with it.
    MondaiRandom m_rng;
    std::unique_ptr<TMondaiRun> m_run;

    // Writes a file below the temporary directory in Cp932, replacing what init() put there. A
    // test that needs other data must call this before it chooses the level, because that is when
    // the files are read.
    void writeText(const QString& rel, const QString& text)
    {
        QFile f(m_dir->filePath(rel));
        // On failure QVERIFY leaves this helper but not the test that called it; the test is still
        // marked as failed.
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is closed when f goes out of scope, so its content is complete on disk before
        // the caller goes on.
        f.write(EncodeFileText(text, TextEncoding::Cp932));
    }

    // "level 6", "next", "next 2 ごんべん" (the slot picked, 0 for none, and
    // the name typed; "@149" picks the slot that shows radical 149, wherever
    // a question asked again put it), "enter" as "next" but for the Enter
    // key, "end".
    TRunView event(const QString& e)
    {
        // Missing words are harmless: value() gives an empty text for them and toInt() then gives
        // 0, so a bare "next" means nothing picked and nothing typed. A typed name cannot contain
        // a space here, since the split would cut it.
        const QStringList words = e.split(' ');
        if (words[0] == "level")
            return m_run->ChooseLevel(words.value(1).toInt());
        if (words[0] == "end")
            return m_run->End();
        TAnswer answer;
        answer.PickedSlot = words.value(1).toInt();
        // toInt() has made 0 of "@149" above, and this puts the real slot in its place. If no slot
        // shows the radical the slot stays 0, which is judged as nothing picked.
        if (words.value(1).startsWith('@'))
            answer.PickedSlot = slotShowing(words[1].mid(1));
        answer.Typed = words.value(2);
        // Words other than level, end and enter count as a press of the button. "review" is no
        // exception, so callers that use it have to catch it before they call event().
        return words[0] == "enter" ? m_run->NextByEnter(answer) : m_run->Next(answer);
    }

    // The run is passed by reference and read inside describe(), after event() has returned, so
    // step and count are those after the event.
    QString play(const QString& e) { return describe(event(e), *m_run); }

    // The slot of the question on show that holds `busyu`, 0 for none.
    int slotShowing(const QString& busyu) const
    {
        // Needs a question on show, as it looks up the row at the run's current index. That row
        // holds the choices as displayed, after any shuffling.
        const TMondaiRow& row = m_run->MondaiSet().at(m_run->MondaiIndex());
        // Slots count from 1, while Choice1 is the place of the first choice in the row, hence the
        // - 1. The first match wins if a radical stands in two slots.
        for (int c = 1; c <= MondaiField::ChoiceCount; ++c)
            if (row[MondaiField::Choice1 + c - 1] == busyu)
                return c;
        return 0;
    }

    // As event(), with "review" for the review button.
    QString playWithReview(const QString& e)
    {
        // Caught here because event() would take the word for a press of the next button.
        if (e == "review")
            return describeWithReview(m_run->StartReview(), *m_run);
        return describeWithReview(event(e), *m_run);
    }

    // Rows of one question each: 休 with slot 1 right, name にんべん.
    static TMondai sameQuestion(int count) { return TMondai(count, TMondaiRow{"休", "9", "30", "40", "64", "9"}); }

private slots:
    // The order matters: state and tables are cleared first, then the files are written, then the
    // settings point to them, and the run is built last.
    void init()
    {
        ResetProgramState();
        // Tables left over from another row would hide a missing or changed radical file, because
        // the tests count on them being read again from this row's directory.
        ClearBusyuTables();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir().mkpath(m_dir->filePath("mondai"));
        QDir().mkpath(m_dir->filePath("busyu"));
        writeText("mondai/6.dat", kSixDat);
        writeText("busyu/busyu.dat", kBusyuDat);
        writeText("busyu/iti.dat", "1,へん\r\n2,つくり\r\n3,かんむり\r\n");
        Settings.MondaiPath = m_dir->filePath("mondai/");
        Settings.BusyuPath = Settings.BusyuItiPath = m_dir->filePath("busyu/");
        // With the random draw off, sets come in file order, so the expected texts can name each
        // question.
        Settings.RandomMondai = false;
        // Three of five lines per set: the first set is 語 休 字 and the second starts with 持.
        // Several rows use that to show that a new set goes on where the last one stopped.
        Settings.MondaiKazu = 3;
        // The expected orders of shuffled choices, such as 64,9,40,30 for 休, belong to this seed.
        // Another seed, or one more draw before the shuffle, changes them.
        m_rng.seed(5);
        // Tests set LogonUserName and change Settings after this point and expect the run to
        // follow, so the run has to look at both when it needs them and not keep what they held
        // here.
        m_run = std::make_unique<TMondaiRun>(Settings, LogonUserName, m_rng);
    }

    // The run goes before its files, and the tables are emptied so that nothing read from the
    // deleted directory stays behind.
    void cleanup()
    {
        m_run.reset();
        m_dir.reset();
        ClearBusyuTables();
    }

    // Fixes the caption and colour for each step. The same texts recur in the expected views
    // below, so a change of wording has to be made in both places.
    void nextButtonAnnouncesTheStep_data()
    {
        QTest::addColumn<TMondaiStep>("step");
        QTest::addColumn<QString>("look");
        QTest::newRow("judge") << TMondaiStep::Judge << "正解をみる（&N）/green";
        QTest::newRow("next question") << TMondaiStep::NextMondai << "次の問題（&N）/blue";
        QTest::newRow("score") << TMondaiStep::Score << "正解率（&N）/red";
        QTest::newRow("new set") << TMondaiStep::NewSet << "新たな問題（&N）/maroon";
    }
    void nextButtonAnnouncesTheStep()
    {
        QFETCH(TMondaiStep, step);
        QFETCH(QString, look);
        QCOMPARE(button(NextButtonFor(step)), look);
    }

    // Events and views are matched one to one: the view at an index is what the event at the same
    // index must give.
    void wholeSets_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("kazu");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("views");
        QTest::newRow("three questions, the score, a new set in file order")
            << "taro" << 3
            << QStringList{"level 6", "next 2 ごんべん", "next", "next 1 にんべん", "next",
                           "next 1 かんむり", "next", "next"}
            << QStringList{
                   "reset + enter ６級 + mondai 問題 1 語 9,149,30,85 正解をみる（&N）/green @ judge,0",
                   "judged 次の問題（&N）/blue | 正解○ lime | slot2 lime | name = lime | iti 1 へん @ next,1",
                   "mondai 問題 2 休 9,30,40,64 正解をみる（&N）/green @ judge,1",
                   "judged 次の問題（&N）/blue | 正解○ lime | slot1 lime | name = lime | iti 1 へん @ next,2",
                   "mondai 問題 3 字 40,,9, 正解をみる（&N）/green @ judge,2",
                   "judged 正解率（&N）/red | 間違い× red | slot1 lime | name うかんむり red | iti 3 かんむり @ score,2",
                   "score 2 / 3 残念 orangered 合格ラインは70％ 新たな問題（&N）/maroon + handoff taro,2,3,-,6 @ newset,2",
                   "reset + mondai 問題 1 持 64,9,30, 正解をみる（&N）/green @ judge,0",
               };
        // The only question is also the last one, so judging it leads straight to the score step
        // and never to "next". 1 of 1 is 100 percent and passes. The empty user name is what keeps
        // the handoff part away.
        QTest::newRow("one question: the score comes next at once; a guest hands nothing off")
            << "" << 1 << QStringList{"level 6", "next 2 ごんべん", "next"}
            << QStringList{
                   "reset + enter ６級 + mondai 問題 1 語 9,149,30,85 正解をみる（&N）/green @ judge,0",
                   "judged 正解率（&N）/red | 正解○ lime | slot2 lime | name = lime | iti 1 へん @ score,1",
                   "score 1 / 1 GOOD green 合格ラインは70％ 新たな問題（&N）/maroon @ newset,1",
               };
        // A set of 10 meets a file of 5 lines. The press after the fifth judgement finds no
        // question, so the run says so and returns to the levels without a score part, even though
        // a user is logged on.
        QTest::newRow("file order runs out within a set: no score, no result")
            << "taro" << 10
            << QStringList{"level 6", "next", "next", "next", "next", "next", "next", "next", "next", "next", "next"}
            << QStringList{
                   "reset + enter ６級 + mondai 問題 1 語 9,149,30,85 正解をみる（&N）/green @ judge,0",
                   "judged 次の問題（&N）/blue | 間違い× red | slot2 red | name ごんべん red | iti 1 へん @ next,0",
                   "mondai 問題 2 休 9,30,40,64 正解をみる（&N）/green @ judge,0",
                   "judged 次の問題（&N）/blue | 間違い× red | slot1 red | name にんべん red | iti 1 へん @ next,0",
                   "mondai 問題 3 字 40,,9, 正解をみる（&N）/green @ judge,0",
                   "judged 次の問題（&N）/blue | 間違い× red | slot1 red | name うかんむり red | iti 3 かんむり @ next,0",
                   "mondai 問題 4 持 64,9,30, 正解をみる（&N）/green @ judge,0",
                   "judged 次の問題（&N）/blue | 間違い× red | slot1 red | name てへん red | iti 1 へん @ next,0",
                   "mondai 問題 5 海 85,30,9,40 正解をみる（&N）/green @ judge,0",
                   "judged 次の問題（&N）/blue | 間違い× red | slot1 red | name さんずい red | iti 1 へん @ next,0",
                   "plain 問題をすべて出題しました。出題を終わります。 + levels @ judge,0",
               };
        QTest::newRow("leaving a run keeps its counts until the next level")
            << "taro" << 3 << QStringList{"level 6", "next 2 ごんべん", "end", "level 6"}
            << QStringList{
                   "reset + enter ６級 + mondai 問題 1 語 9,149,30,85 正解をみる（&N）/green @ judge,0",
                   "judged 次の問題（&N）/blue | 正解○ lime | slot2 lime | name = lime | iti 1 へん @ next,1",
                   "levels @ next,1",
                   "reset + enter ６級 + mondai 問題 1 持 64,9,30, 正解をみる（&N）/green @ judge,0",
               };
    }
    void wholeSets()
    {
        QFETCH(QString, user);
        QFETCH(int, kazu);
        QFETCH(QStringList, events);
        QFETCH(QStringList, views);
        // User and set size must be in place before the first event, because choosing the level
        // draws the set.
        LogonUserName = user;
        Settings.MondaiKazu = kazu;
        QCOMPARE(m_run->Step(), TMondaiStep::NextMondai); // the step at program start
        // Guards the loop below: with fewer views than events it would read past the end of the
        // list.
        QCOMPARE(events.size(), views.size());
        for (int e = 0; e < events.size(); ++e)
            QCOMPARE(play(events[e]), views[e]);
        QCOMPARE(m_run->Level(), QString("6"));
    }

    // Row 語: choices 9, 149, 30, 85; correct 149 in slot 2, name ごんべん.
    void judgingOutcomes_data()
    {
        // In these rows the slot in the view is the correct one, whatever was picked, and its
        // colour tells whether the pick was right. The name box has a colour of its own, so each
        // half of the answer can be seen apart.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("busyuRight");
        QTest::addColumn<bool>("nameRight");
        QTest::newRow("both right") << "2 ごんべん"
            << "judged 次の問題（&N）/blue | 正解○ lime | slot2 lime | name = lime | iti 1 へん @ next,1" << true << true;
        // The name ends in a space and is wrong for it: typed text is compared as it stands,
        // without trimming. The slot is lime, yet the verdict is red, as both halves must be right
        // for the question to count.
        QTest::newRow("radical right, name wrong") << "2 ごんべん "
            << "judged 次の問題（&N）/blue | 間違い× red | slot2 lime | name ごんべん red | iti 1 へん @ next,0" << true << false;
        QTest::newRow("radical wrong, name right") << "3 ごんべん"
            << "judged 次の問題（&N）/blue | 間違い× red | slot2 red | name = lime | iti 1 へん @ next,0" << false << true;
        QTest::newRow("both wrong") << "1 くち"
            << "judged 次の問題（&N）/blue | 間違い× red | slot2 red | name ごんべん red | iti 1 へん @ next,0" << false << false;
        // Slot 0 is judged like a wrong pick, and the name is still judged for itself.
        QTest::newRow("nothing picked") << "0 ごんべん"
            << "judged 次の問題（&N）/blue | 間違い× red | slot2 red | name = lime | iti 1 へん @ next,0" << false << true;
    }
    void judgingOutcomes()
    {
        QFETCH(QString, answer);
        QFETCH(QString, view);
        QFETCH(bool, busyuRight);
        QFETCH(bool, nameRight);
        event("level 6");
        const QStringList words = answer.split(' ');
        // Builds the answer by hand because event() splits at spaces and would lose the one at the
        // end of "ごんべん ". With "2 ごんべん " the text from index 2 on is taken, space included.
        const TRunView v = m_run->Next(TAnswer{words[0].toInt(), answer.mid(words[0].size() + 1)});
        QCOMPARE(describe(v, *m_run), view);
        // What the judged answer reports, for whoever keeps the learner's answers.
        const TJudgement& j = *v.Judged->Judgement;
        QCOMPARE(j.Kanzi, QString("語"));
        QCOMPARE(j.SeikaiBusyu, QString("149"));
        QCOMPARE(j.PickedSlot, words[0].toInt());
        // The list is indexed by slot, with an empty text at 0 for nothing picked: slot 3 of 語
        // gives 30.
        QCOMPARE(j.PickedBusyu, QStringList({"", "9", "149", "30", "85"})[words[0].toInt()]);
        QCOMPARE(j.Typed, answer.mid(words[0].size() + 1));
        QCOMPARE(j.BusyuRight, busyuRight);
        QCOMPARE(j.NameRight, nameRight);
    }

    // The question 語 with a damaged correct field or table entry, then 休.
    void failureWhileJudgingCountsOnceAndGoesOn_data()
    {
        // Each row damages the data in another place, and the view shows how far judging got
        // before it failed. In each case the step must still become "next", or the learner would
        // be stuck on the damaged question.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("busyuDat");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("view");
        // The correct field is read first, so nothing is judged or counted and the view has the
        // button and the error alone.
        QTest::newRow("correct field not a number") << "語,9,x,30,85,x" << kBusyuDat << "2"
            << "judged 次の問題（&N）/blue + error 正解の部首番号が数値ではありません: x @ next,0";
        // The pick matches 150 and is counted before the missing table line is noticed, so the
        // count is 1 and the error comes on top. No name was typed, and with no table line to
        // check against the name passes as right.
        QTest::newRow("radical without a table line, counted before the failure")
            << "語,9,150,30,85,150" << kBusyuDat << "2"
            << "judged 次の問題（&N）/blue | 正解○ lime | slot2 lime | name = lime"
               " + error 正解の部首 150 は部首ファイルにありません @ next,1";
        QTest::newRow("position not a number") << "語,9,149,30,85,149" << "149,ごんべん,x\r\n" << "2 ごんべん"
            << "judged 次の問題（&N）/blue | 正解○ lime | slot2 lime | name = lime"
               " + error 部首の位置が数値ではありません: \"x\" @ next,1";
        // 12 is a valid number that iti.dat does not list. The position is left out without an
        // error, unlike the x of the row above.
        QTest::newRow("position without an entry: no position, no failure")
            << "語,9,149,30,85,149" << "149,ごんべん,12\r\n" << "2 ごんべん"
            << "judged 次の問題（&N）/blue | 正解○ lime | slot2 lime | name = lime @ next,1";
        QTest::newRow("position 0: none") << "語,9,149,30,85,149" << "149,ごんべん,0\r\n" << "2 ごんべん"
            << "judged 次の問題（&N）/blue | 正解○ lime | slot2 lime | name = lime @ next,1";
        // 149 is not among 9, 30, 40 and 85, so the correct slot is 0 and no pick can be right.
        // The name is still checked against the names of 149.
        QTest::newRow("correct field matches no choice: no slot marked")
            << "語,9,30,40,85,149" << kBusyuDat << "2 ごんべん"
            << "judged 次の問題（&N）/blue | 間違い× red | slot0 red | name = lime | iti 1 へん @ next,0";
    }
    void failureWhileJudgingCountsOnceAndGoesOn()
    {
        QFETCH(QString, line);
        QFETCH(QString, busyuDat);
        QFETCH(QString, answer);
        QFETCH(QString, view);
        // Both files are replaced before the level is chosen. 休 follows as a sound second
        // question, so the test can see the run go on.
        writeText("mondai/6.dat", line + "\r\n休,9,30,40,64,9\r\n");
        writeText("busyu/busyu.dat", busyuDat);
        event("level 6");
        const int before = m_run->SeikaiCount();
        QCOMPARE(play("next " + answer), view);
        const int counted = m_run->SeikaiCount();
        // A failure halfway must not count the question a second time.
        QVERIFY(counted - before <= 1);
        // The next press has to show question 2 with the same count, whatever went wrong in
        // question 1.
        QCOMPARE(play("next"), QString("mondai 問題 2 休 9,30,40,64 正解をみる（&N）/green @ judge,%1").arg(counted));
    }

    // The parts of the view tell how far the start got. A missing problem file is noticed after
    // the reset but before the run is entered, a short line after both, and a missing radical
    // table before either, so the screen stays as it was.
    void levelStartFailures_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<QString>("sixDat");
        QTest::addColumn<QString>("view");
        QTest::newRow("missing problem file") << 5 << "" << kSixDat
            << "reset + warning 問題データのファイルが見つかりません + setup 2 + levels @ next,0";
        QTest::newRow("short problem line: the question area shows behind the warning") << 6 << ""
            << "語,9,149,30,85\r\n"
            << "reset + enter ６級 + warning 問題データのファイルが見つかりません + setup 2 + levels @ next,0";
        QTest::newRow("radical table cannot be read") << 6 << "busyu/busyu.dat" << kSixDat
            << "warning 部首ファイルが読み込まれていないため出題できません。"
               "環境設定で部首ファイルの場所を確かめてください。 + setup 2 @ next,0";
        QTest::newRow("position table cannot be read") << 6 << "busyu/iti.dat" << kSixDat
            << "warning 部首ファイルが読み込まれていないため出題できません。"
               "環境設定で部首ファイルの場所を確かめてください。 + setup 2 @ next,0";
    }
    void levelStartFailures()
    {
        QFETCH(int, level);
        QFETCH(QString, remove);
        QFETCH(QString, sixDat);
        QFETCH(QString, view);
        // Level 5 gets no file in any row, so asking for it is the missing-file case; the other
        // rows ask for level 6.
        writeText("mondai/6.dat", sixDat);
        if (!remove.isEmpty())
            QVERIFY(QFile::remove(m_dir->filePath(remove)));
        QCOMPARE(play(QString("level %1").arg(level)), view);
        // Holds for the missing and the short problem file too, which shows that the tables are
        // read before the problem data is looked at.
        QCOMPARE(BusyuTablesLoaded, remove.isEmpty());
    }

    // The first set takes lines 1 to 3; the new set meets the short line 4,
    // and the press after that finds no lines left.
    void newSetFailureLeavesTheStepForAnotherTry()
    {
        writeText("mondai/6.dat", "語,9,149,30,85,149\r\n休,9,30,40,64,9\r\n字,40,,9,,40\r\n持,64\r\n");
        for (const char* e : {"level 6", "next", "next", "next", "next", "next", "next"})
            event(e);
        QCOMPARE(m_run->Step(), TMondaiStep::NewSet);
        // The failed draw clears the count but leaves the step at "newset", so the button can be
        // pressed again.
        QCOMPARE(play("next"),
                 QString("reset + error 問題データの 4 行目の項目が6つに足りません: 持,64 @ newset,0"));
        QCOMPARE(play("next"), QString("reset + plain 問題をすべて出題しました。出題を終わります。 + levels @ judge,0"));
    }

    // An empty expected text stands for no handoff at all. The fourth value is the frequency 3
    // when the lower levels are mixed in and a dash when they are not.
    void handOffNeedsAUserAndTheSwitch_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("save");
        QTest::addColumn<bool>("under");
        QTest::addColumn<QString>("handOffText");
        QTest::newRow("user, lower levels mixed in at 3") << "hana" << true << true << "handoff hana,1,1,3,6";
        QTest::newRow("user, lower levels not mixed in") << "hana" << true << false << "handoff hana,1,1,-,6";
        QTest::newRow("saving off") << "hana" << false << true << "";
        QTest::newRow("guest") << "" << true << true << "";
    }
    void handOffNeedsAUserAndTheSwitch()
    {
        QFETCH(QString, user);
        QFETCH(bool, save);
        QFETCH(bool, under);
        QFETCH(QString, handOffText);
        // Gives level 6 a lower level to mix in. 語 must still come first, as the answer below is
        // the one for 語.
        writeText("mondai/7.dat", "七,9,30,40,64,9\r\n");
        LogonUserName = user;
        Settings.CheckSeisekiSave = save;
        Settings.CheckUnderLevel = under;
        Settings.UnderLevelHindo = 3;
        Settings.MondaiKazu = 1;
        event("level 6");
        event("next 2 ごんべん");
        const TRunView score = event("next");
        QVERIFY(score.Score);
        QCOMPARE(score.HandOff ? handOff(*score.HandOff) : QString(), handOffText);
        // This press starts a new set; a handoff here would record the same result twice.
        QVERIFY(!event("next").HandOff); // once per set
    }

    // The share of right answers must reach the line, and equal is enough: 7 of 10 meets 70
    // exactly and passes. 2 of 3 is about 67 percent and fails, so it must not be rounded up to
    // 70. A line of 0 lets even 0 right answers pass.
    void passLine_data()
    {
        QTest::addColumn<int>("kazu");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("score");
        QTest::newRow("7 of 10 at 70") << 10 << 70 << 7 << "score 7 / 10 GOOD green 合格ラインは70％";
        QTest::newRow("6 of 10 at 70") << 10 << 70 << 6 << "score 6 / 10 残念 orangered 合格ラインは70％";
        QTest::newRow("0 of 10 at 0") << 10 << 0 << 0 << "score 0 / 10 GOOD green 合格ラインは0％";
        QTest::newRow("9 of 10 at 100") << 10 << 100 << 9 << "score 9 / 10 残念 orangered 合格ラインは100％";
        QTest::newRow("2 of 3 at 70") << 3 << 70 << 2 << "score 2 / 3 残念 orangered 合格ラインは70％";
        QTest::newRow("3 of 3 at 70") << 3 << 70 << 3 << "score 3 / 3 GOOD green 合格ラインは70％";
    }
    void passLine()
    {
        QFETCH(int, kazu);
        QFETCH(int, line);
        QFETCH(int, right);
        QFETCH(QString, score);
        Settings.GokakuLine = line;
        // No level is chosen in this test, and choosing one is what otherwise loads the tables.
        // Without them no name could be checked.
        ReloadBusyuTables();
        m_run->StartSet(sameQuestion(kazu));
        for (int q = 0; q < kazu; ++q) {
            // The same question is asked again and again, and from the second time on its choices
            // are shuffled. @9 finds the right radical wherever it stands, so just the name
            // decides: にんべん is right, x is wrong.
            event(q < right ? "next @9 にんべん" : "next @9 x");
            // No press after the last question, so that the score is left for the comparison
            // below.
            if (q + 1 < kazu)
                event("next");
        }
        // Cuts the view before the button's caption, which also drops step and count. What stays
        // is the score, the verdict, its colour and the pass line.
        QCOMPARE(play("next").section(" 新たな", 0, 0), score);
    }

    // A set given from outside (such as the questions just missed) runs like
    // a drawn one, within the level of the run, and its count starts at 0.
    void startSetOfGivenQuestions()
    {
        LogonUserName = "taro";
        // Choosing the level first gives the run the level that the handoff reports at the end,
        // and one right answer gives a count that StartSet() must clear.
        event("level 6");
        event("next 2 ごんべん");
        QCOMPARE(m_run->SeikaiCount(), 1);
        const TMondai missed{TMondaiRow{"字", "40", "", "9", "", "40"}};
        // There is a "reset" but no "enter", as the level has not changed. 字 was not shown before,
        // so its choices keep the given order.
        QCOMPARE(describe(m_run->StartSet(missed), *m_run),
                 QString("reset + mondai 問題 1 字 40,,9, 正解をみる（&N）/green @ judge,0"));
        event("next 1 うかんむり");
        // The handoff names level 6 and has the size of the given set, 1, not the 3 of the
        // settings. A set started this way records its result; a review does not.
        QCOMPARE(play("next"), QString("score 1 / 1 GOOD green 合格ラインは70％ 新たな問題（&N）/maroon"
                                       " + handoff taro,1,1,-,6 @ newset,1"));
    }

    // The questions missed in a set are listed on its score screen and can be
    // asked again at once: a review is judged and scored like any set, hands
    // off no result and says that it was a review. Row 語: correct 149 in
    // slot 2 (ごんべん); 休: 9 in slot 1 (にんべん); 字: 40 in slot 1 (うかんむり).
    // The run tells of every judged question and of the end of each set,
    // for the answer history: a score, 終 during a set, a file-order set
    // that runs out. 終 on the score screen ends nothing more.
    void answersAndSetEndsAreReported_data()
    {
        // A report is "level, character, outcome" for each judged question and "set end" for each
        // end, so the list also fixes their order.
        QTest::addColumn<int>("kazu");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("reports");
        // Slot 3 of 休 holds 40. The "end" after the score adds no second "set end", because the
        // score has already ended the set.
        QTest::newRow("a whole set and its score")
            << 2 << QStringList{"level 6", "next 2 ごんべん", "next", "next 3 x", "next", "end"}
            << QStringList{"6 語 all right", "6 休 picked 40", "set end"};
        QTest::newRow("left with 終 after one answer")
            << 3 << QStringList{"level 6", "next 0", "end"}
            << QStringList{"6 語 picked none", "set end"};
        // A set counts as ended even if no question was judged.
        QTest::newRow("left with 終 before any answer")
            << 3 << QStringList{"level 6", "end"} << QStringList{"set end"};
        QTest::newRow("file order runs out")
            << 10 << QStringList{"level 6", "next", "next", "next", "next", "next", "next", "next", "next", "next", "next"}
            << QStringList{"6 語 picked none", "6 休 picked none", "6 字 picked none", "6 持 picked none",
                           "6 海 picked none", "set end"};
        // 語 is shuffled when asked again, hence @149 in place of a fixed slot. The review has its
        // own "set end" and its answer is reported under level 6 like the first.
        QTest::newRow("a review set is reported as a set of its own")
            << 1 << QStringList{"level 6", "next 1 にんべん", "next", "review", "next @149 ごんべん", "next"}
            << QStringList{"6 語 picked 9", "set end", "6 語 all right", "set end"};
    }
    void answersAndSetEndsAreReported()
    {
        QFETCH(int, kazu);
        QFETCH(QStringList, events);
        QFETCH(QStringList, reports);
        Settings.MondaiKazu = kazu;
        QStringList got;
        // Connected before the first event, so that no report is missed. The list lives in this
        // function, and the run sends nothing after the loop below.
        connect(m_run.get(), &TMondaiRun::MondaiJudged, this, [&got](const TJudgedMondai& j, const QString& level) {
            const TJudgement& g = j.Judgement;
            // Fully right is tested first, then an empty pick. What is left is a picked radical,
            // which may be the right one with a wrong name.
            got << QString("%1 %2 %3").arg(level, g.Kanzi,
                                            g.allRight() ? QString("all right")
                                            : g.PickedSlot == 0 ? QString("picked none")
                                                                : "picked " + g.PickedBusyu);
        });
        connect(m_run.get(), &TMondaiRun::SetEnded, this, [&got] { got << "set end"; });
        for (const QString& e : events) {
            // event() does not know this word and would press the next button.
            if (e == "review")
                m_run->StartReview();
            else
                event(e);
        }
        QCOMPARE(got, reports);
    }

    // These rows use playWithReview(), so score views also list the misses and a review carries
    // its mark. The shuffled orders in them depend on the seed set in init().
    void reviewOfMissedQuestions_data()
    {
        QTest::addColumn<int>("kazu");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("views");
        QTest::newRow("two missed, reviewed, one missed again and reviewed, then a new set of the level")
            << 3
            << QStringList{"level 6", "next 2 ごんべん", "next", "next 1 x", "next", "next 3 うかんむり", "next",
                           "review", "next @9 にんべん", "next", "next 0", "next",
                           "review", "next @40 うかんむり", "next", "review", "next"}
            << QStringList{
                   "reset + enter ６級 + mondai 問題 1 語 9,149,30,85 正解をみる（&N）/green @ judge,0",
                   "judged 次の問題（&N）/blue | 正解○ lime | slot2 lime | name = lime | iti 1 へん @ next,1",
                   "mondai 問題 2 休 9,30,40,64 正解をみる（&N）/green @ judge,1",
                   "judged 次の問題（&N）/blue | 間違い× red | slot1 lime | name にんべん red | iti 1 へん @ next,1",
                   "mondai 問題 3 字 40,,9, 正解をみる（&N）/green @ judge,1",
                   "judged 正解率（&N）/red | 間違い× red | slot1 red | name = lime | iti 3 かんむり @ score,1",
                   "score 1 / 3 残念 orangered 合格ラインは70％ 新たな問題（&N）/maroon + handoff taro,1,3,-,6"
                   " @ newset,1 | missed: 休 9 にんべん へん | picked 9(にんべん) | typed x;"
                   " 字 40 うかんむり かんむり | picked 9(にんべん) | typed うかんむり",
                   // Asked again: the choices in a new order (seed 5), the
                   // right one in another slot.
                   "reset + mondai 問題 1 休 64,9,40,30 正解をみる（&N）/green @ judge,0 [review]",
                   "judged 次の問題（&N）/blue | 正解○ lime | slot2 lime | name = lime | iti 1 へん @ next,1 [review]",
                   "mondai 問題 2 字 9,,40, 正解をみる（&N）/green @ judge,1 [review]",
                   "judged 正解率（&N）/red | 間違い× red | slot3 red | name うかんむり red | iti 3 かんむり @ score,1 [review]",
                   "score 1 / 2 残念 orangered 合格ラインは70％ 新たな問題（&N）/maroon @ newset,1"
                   " | review, missed: 字 40 うかんむり かんむり | picked () | typed  [review]",
                   "reset + mondai 問題 1 字 40,,9, 正解をみる（&N）/green @ judge,0 [review]",
                   "judged 正解率（&N）/red | 正解○ lime | slot1 lime | name = lime | iti 3 かんむり @ score,1 [review]",
                   "score 1 / 1 GOOD green 合格ラインは70％ 新たな問題（&N）/maroon @ newset,1 | review, missed:  [review]",
                   " @ newset,1 [review]",
                   "reset + mondai 問題 1 持 64,9,30, 正解をみる（&N）/green @ judge,0",
               };
        QTest::newRow("nothing missed: no review")
            << 1 << QStringList{"level 6", "next 2 ごんべん", "next", "review"}
            << QStringList{
                   "reset + enter ６級 + mondai 問題 1 語 9,149,30,85 正解をみる（&N）/green @ judge,0",
                   "judged 正解率（&N）/red | 正解○ lime | slot2 lime | name = lime | iti 1 へん @ score,1",
                   "score 1 / 1 GOOD green 合格ラインは70％ 新たな問題（&N）/maroon + handoff taro,1,1,-,6"
                   " @ newset,1 | missed: ",
                   " @ newset,1",
               };
        // A review starts from the score screen and nowhere else. During a question, before the
        // score is shown and after "end", the view stays empty and the step does not move, even
        // though 語 was missed.
        QTest::newRow("no review before the score, nor after leaving the score screen")
            << 1 << QStringList{"level 6", "review", "next 1 x", "review", "next", "end", "review"}
            << QStringList{
                   "reset + enter ６級 + mondai 問題 1 語 9,149,30,85 正解をみる（&N）/green @ judge,0",
                   " @ judge,0",
                   "judged 正解率（&N）/red | 間違い× red | slot2 red | name ごんべん red | iti 1 へん @ score,0",
                   " @ score,0",
                   "score 0 / 1 残念 orangered 合格ラインは70％ 新たな問題（&N）/maroon + handoff taro,0,1,-,6"
                   " @ newset,0 | missed: 語 149 ごんべん へん | picked 9(にんべん) | typed x",
                   "levels @ newset,0",
                   " @ newset,0",
               };
        // Leaving the review keeps its mark until a level is chosen. The handoff in the last view
        // shows that the new set is an ordinary one again, and 休 shows that the review took no
        // line from the file.
        QTest::newRow("leaving a review: the next level's set is kept again")
            << 1 << QStringList{"level 6", "next 0", "next", "review", "end", "level 6", "next 1 にんべん", "next"}
            << QStringList{
                   "reset + enter ６級 + mondai 問題 1 語 9,149,30,85 正解をみる（&N）/green @ judge,0",
                   "judged 正解率（&N）/red | 間違い× red | slot2 red | name ごんべん red | iti 1 へん @ score,0",
                   "score 0 / 1 残念 orangered 合格ラインは70％ 新たな問題（&N）/maroon + handoff taro,0,1,-,6"
                   " @ newset,0 | missed: 語 149 ごんべん へん | picked () | typed ",
                   "reset + mondai 問題 1 語 149,85,30,9 正解をみる（&N）/green @ judge,0 [review]",
                   "levels @ judge,0 [review]",
                   "reset + enter ６級 + mondai 問題 1 休 9,30,40,64 正解をみる（&N）/green @ judge,0",
                   "judged 正解率（&N）/red | 正解○ lime | slot1 lime | name = lime | iti 1 へん @ score,1",
                   "score 1 / 1 GOOD green 合格ラインは70％ 新たな問題（&N）/maroon + handoff taro,1,1,-,6"
                   " @ newset,1 | missed: ",
               };
    }
    void reviewOfMissedQuestions()
    {
        QFETCH(int, kazu);
        QFETCH(QStringList, events);
        QFETCH(QStringList, views);
        // With a user logged on an ordinary set hands its result off, so a missing handoff in a
        // review's score comes from the review and not from a guest.
        LogonUserName = "taro";
        Settings.MondaiKazu = kazu;
        QCOMPARE(events.size(), views.size());
        for (int e = 0; e < events.size(); ++e)
            QCOMPARE(playWithReview(events[e]), views[e]);
    }

    // The five questions of the level answered as given: the score screen
    // lists those not fully right, in the order asked, each radical by the
    // first of its names. 持 has くち+くちへん (30) in slot 3, 海 さんずい+みず.
    void missedQuestionsListed_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("listed");
        // For 海 the name みず is right but slot 4 holds 40, so the question is listed all the same.
        // For 持 slot 2 holds 9, and its name is shown in brackets.
        QTest::newRow("all missed")
            << QStringList{"0", "0", "0", "2 x", "4 みず"}
            << "語 149 ごんべん へん | picked () | typed ; 休 9 にんべん へん | picked () | typed ;"
               " 字 40 うかんむり かんむり | picked () | typed ; 持 64 てへん へん | picked 9(にんべん) | typed x;"
               " 海 85 さんずい へん | picked 40(うかんむり) | typed みず";
        // 持 is answered with slot 3, which holds 30 with two names; the list shows くち, the first.
        // Its typed name てへん is right and still appears as typed.
        QTest::newRow("right ones left out")
            << QStringList{"2 ごんべん", "1 x", "1 うかんむり", "3 てへん", "1 さんずい"}
            << "休 9 にんべん へん | picked 9(にんべん) | typed x; 持 64 てへん へん | picked 30(くち) | typed てへん";
        QTest::newRow("none missed") << QStringList{"2 ごんべん", "1 にんべん", "1 うかんむり", "1 てへん", "1 みず"}
                                     << "";
    }
    void missedQuestionsListed()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, listed);
        // As many as the file has lines, so one set asks every question once.
        Settings.MondaiKazu = 5;
        event("level 6");
        TRunView score;
        // Each answer takes two presses, one to judge and one to move on. The second press after
        // the last answer returns the score, so score holds that view when the loop ends.
        for (const QString& a : answers) {
            event("next " + a);
            score = event("next");
        }
        QVERIFY(score.Score);
        QCOMPARE(missed(score.Score->Missed), listed);
        // A review is offered exactly when something was missed.
        QCOMPARE(bool(m_run->StartReview().Mondai), !listed.isEmpty());
    }

    // What was answered is reported question by question, wrong or right,
    // for whoever keeps the learner's answers.
    void judgedAnswersOfTheSet()
    {
        event("level 6");
        // Leaves two questions judged and the third on show, which must not be in the list yet.
        for (const char* e : {"next 2 ごんべん", "next", "next 3 にん", "next"})
            event(e);
        const std::vector<TJudgedMondai>& judged = m_run->Judged();
        QCOMPARE(judged.size(), size_t(2));
        // The whole row is kept with the judgement, so a later review can ask the question again.
        QCOMPARE(judged[0].Mondai, (TMondaiRow{"語", "9", "149", "30", "85", "149"}));
        QVERIFY(judged[0].Judgement.allRight());
        QCOMPARE(judged[1].Mondai, (TMondaiRow{"休", "9", "30", "40", "64", "9"}));
        QCOMPARE(judged[1].Judgement.PickedBusyu, QString("40"));
        QCOMPARE(judged[1].Judgement.Typed, QString("にん"));
        event("next");
        event("next");
        // The first of the two presses judged the third question and the second showed its score.
        // The list has to outlive that, as the misses are read from it.
        QCOMPARE(m_run->Judged().size(), size_t(3));
        event("next"); // a new set starts its own list
        QVERIFY(m_run->Judged().empty());
    }

    // Row 字 has choices in slots 1 and 3 only.
    void pickingNeedsAChoiceOnShow_data()
    {
        // The text has one place for each slot, its digit if the slot can be picked and a dash if
        // not. So 1-3- means slots 1 and 3.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("pickable");
        QTest::newRow("before any level") << QStringList{} << "----";
        QTest::newRow("question 語") << QStringList{"level 6"} << "1234";
        QTest::newRow("question 字: slots 2 and 4 hold nothing")
            << QStringList{"level 6", "next", "next", "next", "next"} << "1-3-";
        QTest::newRow("judged") << QStringList{"level 6", "next"} << "----";
        QTest::newRow("score") << QStringList{"level 6", "next", "next", "next", "next", "next", "next"} << "----";
        QTest::newRow("left with Esc") << QStringList{"level 6", "end"} << "----";
        QTest::newRow("the set ran out") << QStringList{"level 6", "next", "next", "next", "next", "next", "next",
                                                         "next", "next", "next", "next"} << "----";
    }
    void pickingNeedsAChoiceOnShow()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, pickable);
        // The row in which the set runs out has 11 events and needs a set larger than the five
        // lines of the file. The others have at most 7 and need the score after three questions. A
        // new row has to fit this split.
        Settings.MondaiKazu = events.size() > 7 ? 10 : 3;
        for (const QString& e : events)
            event(e);
        QString picks;
        for (int slot = 1; slot <= 4; ++slot)
            picks += m_run->CanPick(slot) ? QChar(u'0' + slot) : QChar(u'-');
        QCOMPARE(picks, pickable);
        // Numbers just outside the slots must be refused in every state, not looked up in the row.
        QVERIFY(!m_run->CanPick(0) && !m_run->CanPick(5));
    }

    // 終 and Esc end at once before any question of the set is judged and
    // once its score is on show. Between, a lost score is asked about first,
    // いいえ by default: only はい ends the set, and nothing else changes.
    void endAsksOnceAQuestionIsJudged_data()
    {
        // Where no box is expected the scripted answer is いいえ, and the view still shows "levels".
        // That proves the run did not ask, since いいえ would have kept the set on show.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("view");
        const QStringList judged1{"level 6", "next 2 ごんべん"};
        // All three questions are judged, the third with a wrong name, and the score is not shown
        // yet. The count is 2, and 字 is left for the review row to ask again.
        const QStringList judged3 = judged1 + QStringList{"next", "next 1 にんべん", "next", "next 1 かんむり"};
        QTest::newRow("a question on show, none judged") << QStringList{"level 6"} << MsgAnswer::No << false
                                                         << "levels @ judge,0";
        QTest::newRow("one judged: いいえ") << judged1 << MsgAnswer::No << true << " @ next,1";
        QTest::newRow("one judged: Esc or the close box") << judged1 << MsgAnswer::Dismissed << true << " @ next,1";
        QTest::newRow("one judged: はい") << judged1 << MsgAnswer::Yes << true << "levels @ next,1";
        QTest::newRow("the next question on show: いいえ") << judged1 + QStringList{"next"} << MsgAnswer::No << true
                                                          << " @ judge,1";
        QTest::newRow("the last judged, its score not yet shown") << judged3 << MsgAnswer::No << true
                                                                  << " @ score,2";
        QTest::newRow("the score on show") << judged3 + QStringList{"next"} << MsgAnswer::No << false
                                           << "levels @ newset,2";
        QTest::newRow("a new set, none judged") << judged3 + QStringList{"next", "next"} << MsgAnswer::No << false
                                                << "levels @ judge,0";
        // The review asks 字 alone, so one judgement brings it to the score step. The box comes
        // here as well, although a review hands off no result.
        QTest::newRow("a review, one judged") << judged3 + QStringList{"next", "review", "next 1 x"}
                                              << MsgAnswer::No << true << " @ score,0";
    }
    void endAsksOnceAQuestionIsJudged()
    {
        QFETCH(QStringList, events);
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, asked);
        QFETCH(QString, view);
        LogonUserName = "taro";
        for (const QString& e : events)
            e == "review" ? m_run->StartReview() : event(e);
        // Taken before the end is asked for, to compare with the list afterwards.
        const int judged = int(m_run->Judged().size());
        // Created after the events, so the boxes recorded are those of the "end" alone.
        ScriptedMessageBoxes boxes;
        boxes.answer(answer);
        QCOMPARE(play("end"), view);
        QCOMPARE(boxes.shown.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(boxes.shown[0].kind, MsgKind::Confirmation);
            QCOMPARE(boxes.shown[0].text, QString("この問題を終わりますか？（成績は記録されません）"));
            QCOMPARE(boxes.shown[0].buttons, MsgButtons::YesNo);
            // The second button is いいえ, so pressing Enter in the box without thought keeps the
            // set.
            QCOMPARE(boxes.shown[0].byDefault, MsgDefault::Second);
        }
        // Covers the rows without a box too: there the set ends, but its judged answers can still
        // be read.
        if (answer != MsgAnswer::Yes)
            QCOMPARE(int(m_run->Judged().size()), judged);
    }

    // A wrong name is set against the right name nearest to it, which the
    // box then shows; an empty box shows the first name. 海: さんずい+みず.
    void wrongNameAgainstTheNearestName_data()
    {
        // The column "marked" tells whether the view also compares the typed name with the right
        // one letter by letter. An = in "box" means that the name box is not changed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("marked");
        QTest::newRow("near the second name") << "みづ" << "みず" << true;
        QTest::newRow("near the first name") << "さんすい" << "さんずい" << true;
        // There is nothing to compare with an empty name, so no marks are made and the box falls
        // back to the first name.
        QTest::newRow("nothing typed") << "" << "さんずい" << false;
        QTest::newRow("right") << "みず" << "=" << false;
    }
    void wrongNameAgainstTheNearestName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(bool, marked);
        ReloadBusyuTables();
        m_run->StartSet(TMondai{TMondaiRow{"海", "85", "30", "9", "40", "85"}});
        // Slot 1 is the right radical of 海, so whether the question is missed depends on the name
        // alone.
        const TRunView v = m_run->Next(TAnswer{1, typed});
        QVERIFY(v.Judged);
        QCOMPARE(v.Judged->NameBoxText.value_or("="), box);
        QCOMPARE(bool(v.Judged->NameMarks), marked);
        if (marked)
            QCOMPARE(v.Judged->NameMarks->Right, box);
        const TRunView score = m_run->Next(TAnswer{});
        QVERIFY(score.Score);
        // A right name leaves the list of misses empty, and then there must be no marks. Otherwise
        // the score screen's entry carries marks exactly when the judged view did.
        QCOMPARE(score.Score->Missed.empty() ? false : bool(score.Score->Missed[0].TypedMarks), marked);
    }

    // The close box, 終了 and Ctrl+Q ask as 終 does, once a question of the
    // set is judged and its score is not shown; the window closes unless
    // the answer is いいえ or the box is dismissed.
    void quitAsksAsEndDoes_data()
    {
        // With "asked" false the scripted いいえ is never used, so "closes" must be true in those
        // rows.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closes");
        const QStringList judged1{"level 6", "next 2 ごんべん"};
        QTest::newRow("the level choice") << QStringList{} << MsgAnswer::No << false << true;
        QTest::newRow("a question on show, none judged") << QStringList{"level 6"} << MsgAnswer::No << false << true;
        QTest::newRow("one judged: いいえ") << judged1 << MsgAnswer::No << true << false;
        QTest::newRow("one judged: dismissed") << judged1 << MsgAnswer::Dismissed << true << false;
        QTest::newRow("one judged: はい") << judged1 << MsgAnswer::Yes << true << true;
        // Five presses after the first judgement: question 2, its judgement, question 3, its
        // judgement, the score.
        QTest::newRow("the score on show") << judged1 + QStringList{"next", "next", "next", "next", "next"}
                                           << MsgAnswer::No << false << true;
    }
    void quitAsksAsEndDoes()
    {
        QFETCH(QStringList, events);
        QFETCH(MsgAnswer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closes);
        for (const QString& e : events)
            event(e);
        // Read before Quit(), as both checks at the end compare with the step the run was in.
        const TMondaiStep step = m_run->Step();
        QStringList ends;
        // Connected after the events, so a set that ended with its score earlier is not counted
        // here.
        connect(m_run.get(), &TMondaiRun::SetEnded, this, [&ends] { ends << "set end"; });
        ScriptedMessageBoxes boxes;
        boxes.answer(answer);
        QCOMPARE(m_run->Quit(), closes);
        QCOMPARE(boxes.shown.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(boxes.shown[0].text, QString("この問題を終わりますか？（成績は記録されません）"));
        if (!closes)
            QCOMPARE(m_run->Step(), step);
        // A set on show ends with the window, its answers kept.
        QCOMPARE(ends.size(), closes && !events.isEmpty() && step != TMondaiStep::NewSet ? 1 : 0);
    }

    // A press that only repeats the one before (the second press of a
    // double click, a held key) never moves the run on, at any step and by
    // the button or Enter alike.
    void repeatedPressDoesNothing_data()
    {
        // The rows stop in front of each kind of press: judging, going on, showing the score and
        // drawing a new set.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("answer");
        QTest::newRow("a question on show, answered") << QStringList{"level 6"} << "2 ごんべん";
        QTest::newRow("a radical picked, no name") << QStringList{"level 6"} << "2";
        QTest::newRow("judged") << QStringList{"level 6", "next 2 ごんべん"} << "";
        QTest::newRow("the last judged") << QStringList{"level 6", "next", "next", "next", "next", "next"} << "";
        QTest::newRow("the score on show") << QStringList{"level 6", "next", "next", "next", "next", "next", "next"}
                                           << "";
    }
    void repeatedPressDoesNothing()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, answer);
        LogonUserName = "taro";
        for (const QString& e : events)
            event(e);
        TAnswer given;
        // Split here because event() cannot mark a press as repeated. An empty text gives slot 0
        // and an empty name.
        given.PickedSlot = answer.section(' ', 0, 0).toInt();
        given.Typed = answer.section(' ', 1);
        const TMondaiStep step = m_run->Step();
        const int index = m_run->MondaiIndex();
        // The right side is a view with no parts, so this checks that nothing is shown. For a
        // radical without a name that includes the request for the name, which a held Enter key
        // must not call up. Step and index are compared separately below.
        QCOMPARE(describe(m_run->Next(given, TPress::Repeat), *m_run), describe(TRunView{}, *m_run));
        QCOMPARE(describe(m_run->NextByEnter(given, TPress::Repeat), *m_run), describe(TRunView{}, *m_run));
        QCOMPARE(m_run->Step(), step);
        QCOMPARE(m_run->MondaiIndex(), index);
        // The same press, not repeated, moves on.
        QVERIFY(m_run->Next(given).Mondai || m_run->Step() != step);
    }

    // The choices of a question asked again: the same radicals in the same
    // filled slots, the right one (where one slot alone holds it) never in
    // the slot to avoid; over many draws every other slot is used.
    void shuffledChoices_data()
    {
        // The column "rightSlots" lists where the right radical may land, in rising order. With
        // slot 2 to avoid, 149 may take 1, 3 and 4.
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<int>("avoid");
        QTest::addColumn<QString>("rightSlots"); // the slots the right one may take
        QTest::newRow("four choices, right in slot 2") << QStringList{"語", "9", "149", "30", "85", "149"} << 2
                                                       << "134";
        QTest::newRow("four choices, nothing to avoid") << QStringList{"語", "9", "149", "30", "85", "149"} << 0
                                                        << "1234";
        // The right radical leaves slot 1 and slots 2 and 4 must stay empty, so slot 3 is the one
        // place left.
        QTest::newRow("slots 1 and 3 only") << QStringList{"字", "40", "", "9", "", "40"} << 1 << "3";
        // A single choice has nowhere to go, so it stays in slot 2 although that is the slot to
        // avoid.
        QTest::newRow("one choice stays") << QStringList{"一", "", "1", "", "", "1"} << 2 << "2";
        QTest::newRow("the right one in two slots") << QStringList{"二", "7", "7", "9", "", "7"} << 1 << "123";
        QTest::newRow("the right one in no slot") << QStringList{"三", "7", "8", "9", "", "1"} << 1 << "";
    }
    void shuffledChoices()
    {
        QFETCH(QStringList, row);
        QFETCH(int, avoid);
        QFETCH(QString, rightSlots);
        TMondaiRow given;
        // The row needs exactly as many entries as TMondaiRow has fields: the character, four
        // choices and the correct radical. A longer one would be written past the end.
        std::copy(row.begin(), row.end(), given.begin());
        QSet<int> rightSeen;
        // Sixty seeds give each allowed slot many chances to turn up. The rules inside the loop
        // are checked for each draw, the spread over the slots once after it.
        for (std::uint32_t seed = 1; seed <= 60; ++seed) {
            MondaiRandom rng;
            rng.seed(seed);
            const TMondaiRow shuffled = ShuffledChoices(given, avoid, rng);
            QCOMPARE(shuffled[MondaiField::Kanzi], given[MondaiField::Kanzi]);
            QCOMPARE(shuffled[MondaiField::Seikai], given[MondaiField::Seikai]);
            QStringList before, after;
            for (int c = 1; c <= MondaiField::ChoiceCount; ++c) {
                // A filled slot stays filled and an empty one empty, so the shuffle cannot move a
                // choice to where the file has none.
                QCOMPARE(shuffled[c].isEmpty(), given[c].isEmpty());
                before << given[c];
                after << shuffled[c];
            }
            // Sorting takes the order out of the comparison: the same radicals must be there, each
            // as often as before.
            before.sort();
            after.sort();
            QCOMPARE(after, before);
            // 0 means that no slot holds the correct radical. It is not collected, so that row
            // ends with an empty text.
            if (const int right = SeikaiSlot(shuffled))
                rightSeen.insert(right);
        }
        QString seen;
        for (int c = 1; c <= MondaiField::ChoiceCount; ++c)
            if (rightSeen.contains(c))
                seen += QChar(u'0' + c);
        if (QString(row[5]) == "7") // two slots hold it: the last one counts, and may be anywhere
            QVERIFY(!seen.isEmpty());
        else
            QCOMPARE(seen, rightSlots);
    }

    // A question asked again within the run, or asked before it began (as
    // the history says), shows its choices in a new order, the right one
    // elsewhere; the keys pick what is shown. A question asked for the
    // first time shows the file's order.
    void questionAskedAgainIsShuffled_data()
    {
        QTest::addColumn<bool>("historyKnowsIt");
        QTest::newRow("asked again within the run") << false;
        QTest::newRow("asked in an earlier session") << true;
    }
    void questionAskedAgainIsShuffled()
    {
        QFETCH(bool, historyKnowsIt);
        // Stands in for the answer history and knows 休 in the second row alone.
        m_run->SetAskedBefore([historyKnowsIt](const QString& kanzi) { return historyKnowsIt && kanzi == "休"; });
        ReloadBusyuTables();
        const TRunView first = m_run->StartSet(sameQuestion(3));
        QVERIFY(first.Mondai);
        const QStringList fileOrder{"9", "30", "40", "64"};
        const QStringList shown(first.Mondai->Choices.begin(), first.Mondai->Choices.end());
        // With the history the right radical must have left slot 1, its place in the file. Without
        // it the first showing has to be in file order to the letter.
        if (historyKnowsIt)
            QVERIFY2(shown.indexOf("9") != 0, qPrintable(shown.join(',')));
        else
            QCOMPARE(shown, fileOrder);
        int lastSlot = shown.indexOf("9") + 1;
        for (int q = 0; q < 3; ++q) {
            // The first question is already on show from StartSet(); a press here would judge it
            // unanswered.
            if (q > 0) {
                const TRunView again = event("next");
                QVERIFY(again.Mondai);
                const QStringList choices(again.Mondai->Choices.begin(), again.Mondai->Choices.end());
                const int slot = choices.indexOf("9") + 1;
                // Compared with the last showing and not with the file: the right radical may come
                // back to slot 1, but not stay where it was a moment ago.
                QVERIFY2(slot != lastSlot, qPrintable(choices.join(',')));
                lastSlot = slot;
            }
            QVERIFY(m_run->CanPick(lastSlot));
            // Picks by the slot on screen, which shows that judging goes by the shuffled row and
            // not by the file's.
            const TRunView judged = event(QString("next %1 にんべん").arg(lastSlot));
            QVERIFY(judged.Judged && judged.Judged->Judgement);
            QVERIFY(judged.Judged->Judgement->allRight());
            QCOMPARE(judged.Judged->Judgement->CorrectSlot, lastSlot);
        }
        QCOMPARE(m_run->SeikaiCount(), 3);
    }

    // Enter does what BtnNext does, except on a question waiting for its
    // answer with nothing picked and nothing typed: there it does nothing.
    void enterLeavesAnUntouchedQuestion_data()
    {
        // The expected view belongs to the last event; those before it only lead up to it.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("view");
        QTest::newRow("untouched") << QStringList{"level 6", "enter"} << " @ judge,0";
        QTest::newRow("a radical picked, no name: the name is asked for") << QStringList{"level 6", "enter 2"}
            << "ask 名前も入れてね（わからないときは、もう一度 Enter） @ judge,0";
        QTest::newRow("a radical picked, no name, Enter again: judged") << QStringList{"level 6", "enter 2", "enter 2"}
            << "judged 次の問題（&N）/blue | 間違い× red | slot2 lime | name ごんべん red | iti 1 へん @ next,0";
        QTest::newRow("asked for the name, then typed") << QStringList{"level 6", "enter 2", "enter 2 ごんべん"}
            << "judged 次の問題（&N）/blue | 正解○ lime | slot2 lime | name = lime | iti 1 へん @ next,1";
        // The second "enter 2" judges question 1 and the plain "enter" shows question 2. Asking
        // again there shows that the request is remembered for one question and not for the whole
        // run.
        QTest::newRow("the name is asked for once per question")
            << QStringList{"level 6", "enter 2", "enter 2", "enter", "enter 1"}
            << "ask 名前も入れてね（わからないときは、もう一度 Enter） @ judge,0";
        // The button is taken as a clear wish to see the answer, so it judges at once where Enter
        // would first ask for the name.
        QTest::newRow("the button judges a picked radical without a name") << QStringList{"level 6", "next 2"}
            << "judged 次の問題（&N）/blue | 間違い× red | slot2 lime | name ごんべん red | iti 1 へん @ next,0";
        QTest::newRow("a name typed") << QStringList{"level 6", "enter 0 ごんべん"}
            << "judged 次の問題（&N）/blue | 間違い× red | slot2 red | name = lime | iti 1 へん @ next,0";
        QTest::newRow("judged: on to the next question") << QStringList{"level 6", "next", "enter"}
            << "mondai 問題 2 休 9,30,40,64 正解をみる（&N）/green @ judge,0";
        QTest::newRow("the button judges an untouched question") << QStringList{"level 6", "next"}
            << "judged 次の問題（&N）/blue | 間違い× red | slot2 red | name ごんべん red | iti 1 へん @ next,0";
    }
    void enterLeavesAnUntouchedQuestion()
    {
        QFETCH(QStringList, events);
        QFETCH(QString, view);
        // Stops before the last event, which is played and compared below.
        for (int e = 0; e + 1 < events.size(); ++e)
            event(events[e]);
        QCOMPARE(play(events.last()), view);
    }

    // Another way of drawing a set is used for the level's first set and for
    // every new set, with the level's text and the settings; what it says
    // the set holds comes with the set's first question only, and a review
    // of the set's misses says nothing.
    void drawingFromOutside()
    {
        QStringList calls;
        // The set is handed back through the first parameter and the note through the return
        // value. calls is captured by reference and grows with each draw, so the notes are
        // numbered 苦手 1, 苦手 2.
        m_run->SetDrawMondaiSet([&](TMondai& set, const QString& text, TSettings& s, MondaiRandom&) {
            calls << QString("%1 lines, %2 rows").arg(SplitLines(text).size()).arg(s.MondaiKazu);
            // One question although the settings ask for three: the run takes the set as it is
            // given, and the score follows after one answer.
            set = TMondai{TMondaiRow{"海", "85", "30", "9", "40", "85"}};
            return QString("苦手 %1").arg(calls.size());
        });
        QCOMPARE(play("level 6"),
                 QString("reset + enter ６級 + mondai 問題 1 海 85,30,9,40 正解をみる（&N）/green + note 苦手 1 @ judge,0"));
        // Slot 2 holds 30, so the answer is wrong in spite of the right name. That gives the
        // review below something to ask.
        QVERIFY(!play("next 2 みず").contains("note"));
        event("next");
        // No note, and no draw either: the list of calls at the end has two entries, one for the
        // level and one for the new set.
        QCOMPARE(playWithReview("review"),
                 QString("reset + mondai 問題 1 海 40,85,9,30 正解をみる（&N）/green @ judge,0 [review]"));
        event("next @85 みず");
        event("next");
        // A new set draws from the clock: 海 comes in some new order, its
        // right radical anywhere but slot 2, where the review showed it.
        const TRunView again = event("next");
        QVERIFY(again.Mondai);
        QCOMPARE(again.SetNote, QString("苦手 2"));
        QStringList choices(again.Mondai->Choices.begin(), again.Mondai->Choices.end());
        // Index 1 is slot 2. The exact order cannot be expected here, so the test checks this slot
        // and then the sorted choices.
        QVERIFY2(choices.indexOf("85") != 1, qPrintable(choices.join(',')));
        choices.sort();
        // The sort is by text, which puts "9" last.
        QCOMPARE(choices, (QStringList{"30", "40", "85", "9"}));
        // Both draws got the level's whole text of 5 lines, so lines are not used up when sets are
        // drawn from outside.
        QCOMPARE(calls, (QStringList{"5 lines, 3 rows", "5 lines, 3 rows"}));
        m_run->SetDrawMondaiSet(nullptr); // back to file order
        QCOMPARE(play("level 6").section(" 正解を", 0, 0), QString("reset + enter ６級 + mondai 問題 1 語 9,149,30,85"));
    }
};

// Starts a core application without a window system, which is enough because the run is driven
// directly and boxes are scripted. The moc output is included after the class since the class is
// declared in a source file.
QTEST_GUILESS_MAIN(TstMondaiRun)
#include "tst_mondairun.moc"
