// SPDX-License-Identifier: GPL-3.0-or-later
// Judging rules and the romaji typing of the name box, without a window.
#include "common/AppError.h"
#include "quiz/BusyuTable.h"
#include "quiz/QuizJudge.h"
#include "quiz/RomajiKana.h"
#include "settings/Settings.h"
#include "support/TestState.h"
#include <QtTest>

namespace {

// The box text after the keys are typed one by one into an empty box.
QString typeKeys(const QString& keys)
{
    // Each result goes back in as the box text for the next key, so "ka" passes through "k" and
    // the second call sees the waiting letter.
    QString text;
    for (QChar k : keys)
        text = TypeRomajiKey(text, k);
    return text;
}

// The steps written out: a kana both have as itself, a changed one as
// (typed>right), one typed too many as +k, one missing as -k.
QString stepsText(const TNameAlignment& a)
{
    QString t;
    for (const TKanaStep& s : a.Steps) {
        switch (s.kind) {
        case TKanaStep::Same: t += s.typed; break;
        // The two-argument form of arg fills both places in one pass, so a percent sign in the
        // typed text cannot be taken for a place marker.
        case TKanaStep::Changed: t += QString("(%1>%2)").arg(s.typed, s.right); break;
        case TKanaStep::Extra: t += QString("+") + s.typed; break;
        case TKanaStep::Missing: t += QString("-") + s.right; break;
        }
    }
    return t;
}

QString differsText(const std::vector<bool>& differs)
{
    // One character per entry, ^ for true and . for false, so a failing comparison can be read
    // against the name.
    QString t;
    for (bool d : differs)
        t += d ? u'^' : u'.';
    return t;
}

} // namespace

// Calls the judging and romaji functions with plain values and compares what they return. Judging
// goes from the question row, the picked slot and the typed name to a TJudgement, taking names and
// positions from the shared tables that the judge test loads itself. Romaji runs the other way
// round from a user's view: keys go through typeKeys one at a time, and the box text, the waiting
// letters and the finished answer are checked separately. init clears settings and tables before
// each row, so rows do not depend on their order.
class TstQuizJudge : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        ResetProgramState();
        ClearBusyuTables();
    }

    void checkBusyuMei_data()
    {
        QTest::addColumn<QString>("alternatives");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        // The names are separated by + and one of them has to match completely; the rows below
        // show that neither trimming, partial matches nor kana folding take place.
        QTest::newRow("first") << "くち+くちへん" << "くち" << true;
        QTest::newRow("second") << "くち+くちへん" << "くちへん" << true;
        QTest::newRow("trailing space") << "くち+くちへん" << "くち " << false;
        QTest::newRow("part of one") << "くち+くちへん" << "くちへ" << false;
        QTest::newRow("single name") << "にんべん" << "にんべん" << true;
        QTest::newRow("katakana is not folded") << "にんべん" << "ニンベン" << false;
        QTest::newRow("empty typed, no empty alternative") << "にんべん" << "" << false;
        // An empty name text counts as one empty alternative and not as none, so an empty answer
        // matches it. The judging of a number outside the table relies on this.
        QTest::newRow("empty name text matches empty") << "" << "" << true;
        QTest::newRow("empty alternative in the middle") << "a++b" << "" << true;
        // The typed text is compared whole with a and then with b. Only the right side is split.
        QTest::newRow("plus typed is not a split") << "a+b" << "a+b" << false;
    }
    void checkBusyuMei()
    {
        QFETCH(QString, alternatives);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        QCOMPARE(CheckBusyuMei(alternatives, typed), right);
    }

    // A wrong name against the nearest of the right names, kana by kana.
    void alignName_data()
    {
        QTest::addColumn<QString>("alternatives");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("typedMarks");
        QTest::addColumn<QString>("rightMarks");
        QTest::newRow("one kana changed") << "おのづくり" << "おのずくり" << "おのづくり" << "おの(ず>づ)くり"
                                          << "..^.." << "..^..";
        QTest::newRow("the second kana") << "くち+くちへん" << "くひ" << "くち" << "く(ひ>ち)" << ".^" << ".^";
        // にくづき is one change away, while にく would leave two kana too many, so the longer name is
        // chosen although it comes second.
        QTest::newRow("the nearer of two names") << "にく+にくづき" << "にくずき" << "にくづき" << "にく(ず>づ)き"
                                                 << "..^." << "..^.";
        QTest::newRow("one kana missing at the end") << "さんずい+みず" << "さんず" << "さんずい" << "さんず-い"
                                                     << "..." << "...^";
        // The alignment has to shift by one kana. Comparing place by place would mark nearly the
        // whole name as wrong instead of the one missing う.
        QTest::newRow("one kana missing at the start") << "うかんむり" << "かんむり" << "うかんむり"
                                                       << "-うかんむり" << "...." << "^....";
        QTest::newRow("one kana too many") << "てへん" << "てへんん" << "てへん" << "てへん+ん" << "...^"
                                           << "...";
        // いう takes three steps, two changes and one extra, while ごんべん would take four, so the
        // second name is the nearer one.
        QTest::newRow("nothing alike: the first name") << "ごんべん+いう" << "xyz" << "いう" << "(x>い)(y>う)+z"
                                                       << "^^^" << "^^";
        // あか and あお are both one change away, and the tie goes to the one that stands first.
        QTest::newRow("equally near: the first of them") << "あか+あお" << "あい" << "あか" << "あ(い>か)"
                                                         << ".^" << ".^";
        QTest::newRow("one kana name") << "き+きへん" << "ぎ" << "き" << "(ぎ>き)" << "^" << "^";
    }
    void alignName()
    {
        QFETCH(QString, alternatives);
        QFETCH(QString, typed);
        QFETCH(QString, right);
        QFETCH(QString, steps);
        QFETCH(QString, typedMarks);
        QFETCH(QString, rightMarks);
        const TNameAlignment a = AlignName(alternatives, typed);
        QCOMPARE(a.Right, right);
        QCOMPARE(stepsText(a), steps);
        // An extra kana is marked only in the typed text and a missing one only in the right name;
        // a changed kana is marked in both.
        QCOMPARE(differsText(a.TypedDiffers()), typedMarks);
        QCOMPARE(differsText(a.RightDiffers()), rightMarks);
        // There is one mark per character on either side, so a mark's index is also the index into
        // the text it belongs to.
        QCOMPARE(int(a.TypedDiffers().size()), typed.size());
        QCOMPARE(int(a.RightDiffers().size()), right.size());
    }

    void firstAlternative()
    {
        QCOMPARE(FirstAlternative("さんずい+みず"), QString("さんずい"));
        QCOMPARE(FirstAlternative("にんべん"), QString("にんべん"));
        // Nothing stands before the +, so the first alternative is empty; the function does not go
        // on to x.
        QCOMPARE(FirstAlternative("+x"), QString());
    }

    void gokaku_data()
    {
        QTest::addColumn<int>("seikai");
        QTest::addColumn<int>("kazu");
        QTest::addColumn<int>("line");
        QTest::addColumn<bool>("pass");
        // The pass line is inclusive: 7 of 10 is exactly 70 percent and passes.
        QTest::newRow("7 of 10 at 70") << 7 << 10 << 70 << true;
        QTest::newRow("6 of 10 at 70") << 6 << 10 << 70 << false;
        QTest::newRow("0 of 10 at 0") << 0 << 10 << 0 << true;
        QTest::newRow("9 of 10 at 100") << 9 << 10 << 100 << false;
        QTest::newRow("10 of 10 at 100") << 10 << 10 << 100 << true;
        // 2 of 3 is about 66.7 percent, below 70.
        QTest::newRow("2 of 3 at 70") << 2 << 3 << 70 << false;
        QTest::newRow("3 of 3 at 70") << 3 << 3 << 70 << true;
        // 1 of 3 is about 33.3 percent, which reaches 33 but not the 34 of the next row.
        QTest::newRow("1 of 3 at 33") << 1 << 3 << 33 << true;
        QTest::newRow("1 of 3 at 34") << 1 << 3 << 34 << false;
    }
    void gokaku()
    {
        QFETCH(int, seikai);
        QFETCH(int, kazu);
        QFETCH(int, line);
        QFETCH(bool, pass);
        QCOMPARE(IsGokaku(seikai, kazu, line), pass);
    }

    void hindoText()
    {
        // A local TSettings is passed in, so the global Settings play no part. The number stays 3
        // in the second check, where the switched-off box alone turns the text into a dash.
        TSettings s;
        s.CheckUnderLevel = true;
        s.UnderLevelHindo = 3;
        QCOMPARE(HindoText(s), QString("3"));
        s.CheckUnderLevel = false;
        QCOMPARE(HindoText(s), QString("-"));
    }

    void judge_data()
    {
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("correctSlot");
        QTest::addColumn<bool>("busyuRight");
        QTest::addColumn<bool>("nameRight");
        QTest::addColumn<QString>("iti");
        // Field 0 is the kanji, fields 1 to 4 are the choices and field 5 is the correct radical
        // number. 149 stands in field 2, so slot 2 is correct.
        const QStringList row{"語", "9", "149", "30", "85", "149", "x"};
        QTest::newRow("both right") << row << 2 << "ごんべん" << 2 << true << true << "1";
        QTest::newRow("wrong pick") << row << 3 << "ごんべん" << 2 << false << true << "1";
        // A pick of 0 means no slot was chosen and is wrong, but the name is judged on its own: げん
        // is the second name of radical 149 and counts.
        QTest::newRow("no pick") << row << 0 << "げん" << 2 << false << true << "1";
        QTest::newRow("wrong name") << row << 2 << "くち" << 2 << true << false << "1";
        // 149 stands in slots 1 and 3. The last one is reported as correct, yet picking 1 is right
        // as well, because the picked field's text is compared and not its slot number.
        QTest::newRow("last equal slot is the correct one")
            << QStringList{"語", "149", "9", "149", "", "149"} << 1 << "" << 3 << true << false << "1";
        // "07" and "7" differ as text, so no slot is correct and the pick is wrong. The name is
        // still looked up by the number 7 and なな matches.
        QTest::newRow("compared as text: 07 is not 7")
            << QStringList{"語", "07", "9", "", "", "7"} << 1 << "なな" << 0 << false << true << "0";
        // Radical 9 has no line in the table loaded below, so its name and position are empty and
        // the typed x is wrong.
        QTest::newRow("no slot holds the correct field")
            << QStringList{"語", "1", "2", "3", "4", "9"} << 1 << "x" << 0 << false << false << "";
        // 300 lies outside the table, so the right name is empty and the empty answer matches it.
        // The position is empty too, not an error.
        QTest::newRow("number outside the table, empty name matches")
            << QStringList{"語", "300", "", "", "", "300"} << 1 << "" << 1 << true << true << "";
        // 誤 has its own line for radical 149 with position 4, which goes before the 1 of the
        // radical itself.
        QTest::newRow("the kanji's own position wins")
            << QStringList{"誤", "9", "149", "30", "85", "149"} << 2 << "げん" << 2 << true << true << "4";
        QTest::newRow("a kanji that is its own radical shows none")
            << QStringList{"言", "149", "9", "30", "85", "149"} << 1 << "げん" << 1 << true << true << "0";
        // The line for 誤 names radical 149, but the question is about 7, so the position is the 0
        // that a line of two fields gives radical 7.
        QTest::newRow("the kanji's line for another radical does not apply")
            << QStringList{"誤", "7", "149", "", "", "7"} << 1 << "なな" << 1 << true << true << "0";
    }
    void judge()
    {
        QFETCH(QStringList, row);
        QFETCH(int, picked);
        QFETCH(QString, typed);
        QFETCH(int, correctSlot);
        QFETCH(bool, busyuRight);
        QFETCH(bool, nameRight);
        QFETCH(QString, iti);
        LoadBusyuTable("149,ごんべん+げん,1\r\n7,なな\r\n");
        LoadKanziItiTable("誤,149,4\r\n言,149,0\r\n");
        TMondaiRow r;
        // Only six fields are copied; the seventh text in some rows, x, does not reach the
        // judging.
        for (int c = 0; c < 6; ++c)
            r[c] = row[c];
        const TJudgement j = JudgeAnswers(r, picked, typed);
        QCOMPARE(j.CorrectSlot, correctSlot);
        QCOMPARE(j.BusyuRight, busyuRight);
        QCOMPARE(j.NameRight, nameRight);
        QCOMPARE(j.ItiText, iti);
    }

    void judgeNonNumericCorrectField()
    {
        // The correct field is the same text as slot 1, so a text comparison alone would succeed;
        // the error comes from needing it as a number.
        const TMondaiRow r{"語", "a", "", "", "", "a"};
        QVERIFY_THROWS_EXCEPTION(AppError, JudgeAnswers(r, 1, ""));
        QCOMPARE(ItiNumber("3"), 3);
        // An empty position text is an error too and is not read as 0.
        QVERIFY_THROWS_EXCEPTION(AppError, ItiNumber(""));
    }

    // Keys typed one by one into an empty box; the last column is the box
    // text before and after the typing is finished.
    void romaji_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("finished");
        QTest::newRow("ka") << "ka" << "か" << "か";
        QTest::newRow("pending consonant") << "k" << "k" << "k";
        QTest::newRow("shi and si") << "shisi" << "しし" << "しし";
        QTest::newRow("tsu and tu") << "tsutu" << "つつ" << "つつ";
        QTest::newRow("chi and ti") << "chiti" << "ちち" << "ちち";
        QTest::newRow("fu and hu") << "fuhu" << "ふふ" << "ふふ";
        QTest::newRow("ja jya zya") << "jajyazya" << "じゃじゃじゃ" << "じゃじゃじゃ";
        QTest::newRow("kya sha cha") << "kyashacha" << "きゃしゃちゃ" << "きゃしゃちゃ";
        QTest::newRow("sya tya nyo") << "syatyanyo" << "しゃちゃにょ" << "しゃちゃにょ";
        QTest::newRow("double consonant") << "kakko" << "かっこ" << "かっこ";
        // The t before ch becomes the small っ, although the consonant is not doubled as it is in
        // kakko.
        QTest::newRow("tch") << "matcha" << "まっちゃ" << "まっちゃ";
        QTest::newRow("nn") << "kannmuri" << "かんむり" << "かんむり";
        QTest::newRow("n before consonant") << "sanzui" << "さんずい" << "さんずい";
        QTest::newRow("n before vowel is na-row") << "kana" << "かな" << "かな";
        // The second n completes ん at once, so the a that follows stands alone and gives あ, not な.
        QTest::newRow("nna") << "nna" << "んあ" << "んあ";
        // A single n could still become な or にゃ, so it stays a letter in the box until another key
        // or FinishRomaji settles it.
        QTest::newRow("n at the end waits") << "kan" << "かn" << "かん";
        QTest::newRow("n then long mark") << "n-" << "んー" << "んー";
        QTest::newRow("xtu and ltu") << "xtultuxtsu" << "っっっ" << "っっっ";
        // The y before x starts nothing that can be completed, so it stays in the text as a letter
        // while xya after it still converts.
        QTest::newRow("small kana") << "xaliyxyalyo" << "ぁぃyゃょ" << "ぁぃyゃょ";
        QTest::newRow("long mark") << "ra-men" << "らーめn" << "らーめん";
        QTest::newRow("upper case") << "KUCHI" << "くち" << "くち";
        // k followed by q spells nothing and stays, but it does not block the letters after it: qa
        // becomes くぁ.
        QTest::newRow("letters that spell nothing") << "kqa" << "kくぁ" << "kくぁ";
        QTest::newRow("gyou") << "gyouninben" << "ぎょうにんべn" << "ぎょうにんべん";
        QTest::newRow("wo and wa") << "wowa" << "をわ" << "をわ";
    }
    void romaji()
    {
        QFETCH(QString, keys);
        QFETCH(QString, box);
        QFETCH(QString, finished);
        const QString text = typeKeys(keys);
        // The box text is compared before finishing, so a waiting n is seen as it stands while
        // typing.
        QCOMPARE(text, box);
        QCOMPARE(FinishRomaji(text), finished);
    }

    // Keys typed one by one into an empty box, against the kana an everyday
    // input method gives for them; `pending` is how much romaji still waits
    // for more keys (shown underlined), `answer` the name as judged.
    void romajiAsAnInputMethodTypesIt_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("answer");
        QTest::newRow("n before a consonant") << "sanzui" << 0 << "さんずい";
        QTest::newRow("nn before a consonant") << "sannzui" << 0 << "さんずい";
        QTest::newRow("n at the end") << "gonben" << 1 << "ごんべん";
        QTest::newRow("n' before a vowel") << "kan'i" << 0 << "かんい";
        // The double n has already given ん, so the apostrophe adds nothing and must not be left in
        // the name.
        QTest::newRow("nn' before a vowel") << "kann'i" << 0 << "かんい";
        QTest::newRow("n' before y") << "kin'you" << 0 << "きんよう";
        QTest::newRow("nn before y") << "kinnyou" << 0 << "きんよう";
        // Without an apostrophe or a second n, ny begins にょ, so the same letters as in the two
        // rows above give a different name.
        QTest::newRow("n then ya-row") << "kinyou" << 0 << "きにょう";
        QTest::newRow("n' at the end") << "hen'" << 0 << "へん";
        QTest::newRow("qa and kwa") << "qakwa" << 0 << "くぁくぁ";
        QTest::newRow("qi qu qe qo") << "qiquqeqo" << 0 << "くぃくくぇくぉ";
        QTest::newRow("gwa") << "gwa" << 0 << "ぐぁ";
        QTest::newRow("tsa tsi tse tso") << "tsatsitsetso" << 0 << "つぁつぃつぇつぉ";
        QTest::newRow("wha whi whu whe who") << "whawhiwhuwhewho" << 0 << "うぁうぃううぇうぉ";
        QTest::newRow("fa fi fu fe fo fyu") << "fafifufefofyu" << 0 << "ふぁふぃふふぇふぉふゅ";
        QTest::newRow("va vi vu ve vo") << "vavivuvevo" << 0 << "ゔぁゔぃゔゔぇゔぉ";
        QTest::newRow("ye yi wu") << "yeyiwu" << 0 << "いぇいう";
        QTest::newRow("tha thi thu the tho") << "thathithuthetho" << 0 << "てゃてぃてゅてぇてょ";
        QTest::newRow("dha dhi dhu dhe dho") << "dhadhidhudhedho" << 0 << "でゃでぃでゅでぇでょ";
        QTest::newRow("twu dwu swa") << "twudwuswa" << 0 << "とぅどぅすぁ";
        QTest::newRow("ca ci cu ce co") << "cacicuceco" << 0 << "かしくせこ";
        QTest::newRow("wyi wye") << "wyiwye" << 0 << "ゐゑ";
        QTest::newRow("xyi lye") << "xyilye" << 0 << "ぃぇ";
        QTest::newRow("doubled before ch") << "kocchi" << 0 << "こっち";
        QTest::newRow("pending sh") << "sh" << 2 << "sh";
        // Only the letters after the finished か are waiting, so the count is 2 and not the length
        // of the text.
        QTest::newRow("pending ts after kana") << "kats" << 2 << "かts";
        // The k can no longer become a kana and is not counted; only the q can still be completed.
        QTest::newRow("pending q after a letter that spells nothing") << "kq" << 1 << "kq";
        QTest::newRow("blanks around") << "  sanzui  " << 0 << "さんずい";
        QTest::newRow("full-width blanks around") << "\u3000sanzui\u3000" << 0 << "さんずい";
        // The blank settles the n as ん before it is trimmed from the answer, so nothing is
        // waiting, unlike the row without the blank.
        QTest::newRow("a blank ends a pending n") << "gonben " << 0 << "ごんべん";
        QTest::newRow("a blank inside stays") << "kuchi hen" << 1 << "くち へん";
    }
    void romajiAsAnInputMethodTypesIt()
    {
        QFETCH(QString, keys);
        QFETCH(int, pending);
        QFETCH(QString, answer);
        const QString text = typeKeys(keys);
        QCOMPARE(PendingRomajiLength(text), qsizetype(pending));
        // The answer is taken from the box text with a waiting n still in it: gonben has one
        // letter pending, yet is judged as ごんべん.
        QCOMPARE(AnswerText(text), answer);
    }

    void digitsNeverReachTheName()
    {
        // Both half-width and full-width digits are dropped and the kana around them close up; the
        // next check leaves an empty text.
        QCOMPARE(WithoutDigits("さん2ず１い0"), QString("さんずい"));
        QCOMPARE(WithoutDigits("１２３"), QString());
    }

    void romajiAfterKanaAlreadyInTheBox()
    {
        // Text an input method committed stays; only the trailing letters convert.
        QCOMPARE(TypeRomajiKey("部首k", u'a'), QString("部首か"));
        // Kana before the n do not settle it; it waits here just as it does in an empty box.
        QCOMPARE(TypeRomajiKey("にんべ", u'n'), QString("にんべn"));
    }
};

// This file has its own main and so runs as a separate program from the table tests, with its own
// copy of the shared tables.
QTEST_GUILESS_MAIN(TstQuizJudge)
#include "tst_quizjudge.moc"
