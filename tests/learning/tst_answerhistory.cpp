// SPDX-License-Identifier: GPL-3.0-or-later
// The answer history: one answer as one line, the file read back whatever
// it holds, appends that never change what is there, and the session that
// keeps a logged-on user's (or a guest's) answers.
#include "LearningFixtures.h"
#include "common/AppError.h"
#include "common/OffThread.h"
#include "learning/AnswerHistory.h"
#include "learning/HistoryFile.h"
#include "learning/LearningTexts.h"
#include "learning/SessionHistory.h"
#include "quiz/QuizJudge.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBoxes.h"
#include "users/UnitCode.h"
#include <QFile>
#include <QSemaphore>
#include <QtTest>
#include <sys/stat.h>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected bytes fails by itself when the file is absent.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE leave just this helper when they fail: the test is marked as failed, but
// the calling test function runs on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// One file line as the writer makes it, scrambled with `key`.
QByteArray FileLine(const THistoryAnswer& a, const QString& key = QString())
{
    // An empty `key` stands for the program's own content key. Any other key makes a line that is
    // well formed but belongs to a foreign file. Each line is scrambled by itself, so lines can be
    // joined in any order to build a file.
    return EncodeText(HistoryLine(a), key.isEmpty() ? ContentKey() : key).toLatin1() + "\r\n";
}

// The three answers lie 60 seconds apart in the order A1, A2, A3, so that order is also the one a
// sort by time gives. Between them they cover a right pick, a wrong pick (30 for 85) and no pick
// at all.
const THistoryAnswer A1 = Ans(T0, QStringLiteral("休"), 9, 9, true);
const THistoryAnswer A2 = Ans(T0 + 60, QStringLiteral("池"), 85, 30, false, QStringLiteral("2-"));
const THistoryAnswer A3 = Ans(T0 + 120, QStringLiteral("郡"), 163, std::nullopt, true, QStringLiteral("3"));

} // namespace

// Qt Test runs each private slot as a test, and a slot named with `_data` fills the rows for the
// slot of the same name. QFETCH takes the columns by name and type, so both must agree with the
// `addColumn` calls.
class TstAnswerHistory : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and every data row, also after a failed one, so the folder
    // and settings one test chose do not reach the next.
    void cleanup() { ResetProgramState(); }

    // ---- one line ----

    void lineRoundTrip_data()
    {
        QTest::addColumn<THistoryAnswer>("answer");
        QTest::newRow("radical and name right") << A1;
        QTest::newRow("another radical picked") << A2;
        QTest::newRow("nothing picked") << A3;
        // This character takes two UTF-16 units in a QString. Written unit by unit it would give
        // two surrogates, and a surrogate's code is refused on reading, as the row "a lone
        // surrogate" below shows.
        QTest::newRow("a kanji beyond the basic plane") << Ans(T0, QStringLiteral("𠮟"), 30, 30, false);
        QTest::newRow("a kanji text of two characters") << Ans(T0, QStringLiteral("々木"), 75, 75, true);
        // Neither number has to be a radical of the tables: 999 and the negative -4 must come back
        // as they were, since a line records what was answered and is not checked against the
        // data.
        QTest::newRow("a radical the data set does not have") << Ans(T0, QStringLiteral("x"), 999, -4, true);
        // Time 0 is the lowest one accepted; a negative time is refused in damagedLine.
        QTest::newRow("the first second") << Ans(0, QStringLiteral("一"), 1, 1, true);
        THistoryAnswer review = A2;
        review.Review = true;
        QTest::newRow("an answer of 間違えた問題をもう一度") << review;
    }
    void lineRoundTrip()
    {
        QFETCH(THistoryAnswer, answer);
        const QString line = HistoryLine(answer);
        // The line may hold printable ASCII without blanks, as FileLine turns it into Latin-1 and
        // the check is computed over one byte for each character.
        for (const QChar c : line)
            QVERIFY2(c.unicode() > 32 && c.unicode() < 127, qPrintable(line));
        QCOMPARE(ParseHistoryLine(line), std::optional<THistoryAnswer>(answer));
    }

    // Files written today must read in every later copy: the line is pinned
    // down to its check (the CRC-16 of ISO 3309, as docs/ describes it).
    void lineFormat()
    {
        // The fields are format, time, level, kanji code, right radical, picked radical, name mark
        // and check. 休 is U+4F11 = 20241. When nothing was picked the sixth field stays empty but
        // keeps its comma, as in the line for A3 below.
        QCOMPARE(HistoryLine(Ans(1796990000, QStringLiteral("休"), 9, 9, true)),
                 QStringLiteral("1,1796990000,6,20241,9,9,1,4506"));
        // 郡 is U+90E1 = 37089.
        QVERIFY(HistoryLine(A3).startsWith(QStringLiteral("1,1797000120,3,37089,163,,1,")));
        // A review answer has its mark before the check.
        THistoryAnswer review = Ans(1796990000, QStringLiteral("休"), 9, 9, true);
        // The mark is an eighth field, present just for a review answer, so the line of any other
        // answer keeps its form and its check. Previous::ParseHistoryLine reads the first seven
        // fields and passes over the mark.
        review.Review = true;
        QCOMPARE(HistoryLine(review), QStringLiteral("1,1796990000,6,20241,9,9,1,1,16635"));
    }

    void damagedLine_data()
    {
        QTest::addColumn<QString>("line");
        const QString good = HistoryLine(A2);
        // Gives the altered text a check that fits it. Without this each row below would be
        // refused for its check, and the rule for the field it is named after would go untested.
        auto withBody = [](const QString& body) {
            return body + u',' + QString::number(qChecksum(QByteArrayView(body.toLatin1())));
        };
        // Turns the right radical 85 into 86 and leaves the check that was computed for 85, so the
        // two no longer agree.
        QTest::newRow("one digit changed") << QString(good).replace(QStringLiteral("85"), QStringLiteral("86"));
        QTest::newRow("cut short") << good.chopped(3);
        QTest::newRow("empty") << QString();
        // The name mark 0 is now what stands after the last comma, in the place of the check.
        QTest::newRow("no check") << good.left(good.lastIndexOf(u','));
        QTest::newRow("a format this program does not know") << withBody(QStringLiteral("2,1797000000,6,20241,9,9,1"));
        // Six fields before the check instead of seven: one of the two radical numbers is left
        // out.
        QTest::newRow("a field missing") << withBody(QStringLiteral("1,1797000000,6,20241,9,1"));
        QTest::newRow("a time that is no number") << withBody(QStringLiteral("1,17970x0000,6,20241,9,9,1"));
        QTest::newRow("a negative time") << withBody(QStringLiteral("1,-5,6,20241,9,9,1"));
        QTest::newRow("no level") << withBody(QStringLiteral("1,1797000000,,20241,9,9,1"));
        QTest::newRow("a level with a blank") << withBody(QStringLiteral("1,1797000000,6 ,20241,9,9,1"));
        QTest::newRow("no kanji") << withBody(QStringLiteral("1,1797000000,6,,9,9,1"));
        QTest::newRow("kanji code 0") << withBody(QStringLiteral("1,1797000000,6,0,9,9,1"));
        // 55296 is 0xD800, the first surrogate, which is no character by itself.
        QTest::newRow("a lone surrogate") << withBody(QStringLiteral("1,1797000000,6,55296,9,9,1"));
        // 1114112 is 0x110000, one more than the last code point U+10FFFF.
        QTest::newRow("beyond Unicode") << withBody(QStringLiteral("1,1797000000,6,1114112,9,9,1"));
        QTest::newRow("a radical that is no number") << withBody(QStringLiteral("1,1797000000,6,20241,x,9,1"));
        QTest::newRow("a pick that is no number") << withBody(QStringLiteral("1,1797000000,6,20241,9,y,1"));
        QTest::newRow("a name mark other than 0 or 1") << withBody(QStringLiteral("1,1797000000,6,20241,9,9,2"));
    }
    void damagedLine()
    {
        QFETCH(QString, line);
        QVERIFY(!ParseHistoryLine(line));
    }

    void aTextLongerThanAnyKanjiIsCut()
    {
        // Twenty characters go in and sixteen come back. The cut has to happen when the line is
        // written: Previous::ParseHistoryLine refuses a whole line with more than 16 codes, so a
        // longer one would lose the answer there.
        const QString text(20, u'漢');
        const auto a = ParseHistoryLine(HistoryLine(Ans(T0, text, 9, 9, true)));
        QVERIFY(a);
        QCOMPARE(a->Kanzi, text.left(16));
    }

    void laterFieldsAreIgnored()
    {
        // A later program may add fields before the check.
        const QString body = QStringLiteral("1,1797000000,6,20241,9,9,1,later,fields");
        // The check covers the added fields too, because it is computed over everything before the
        // last comma. The eighth field, where a review answer has its mark, holds a word here, and
        // the line must still be read.
        const auto a = ParseHistoryLine(body + u',' + QString::number(qChecksum(QByteArrayView(body.toLatin1()))));
        QVERIFY(a);
        QCOMPARE(a->Kanzi, QStringLiteral("休"));
        QVERIFY(a->allRight());
    }

    void makeAnswer_data()
    {
        QTest::addColumn<TMondaiRow>("row");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<int>>("picked");
        QTest::addColumn<bool>("busyuRight");
        QTest::addColumn<bool>("nameRight");
        // Element 0 is the kanji, 1 to 4 are the choices and 5 is the right radical. `slot` is the
        // index of the choice, so slot 2 picks 85, which is right, and slot 1 picks 30.
        const TMondaiRow row{QStringLiteral("池"), QStringLiteral("30"), QStringLiteral("85"),
                             QStringLiteral("9"), QString(), QStringLiteral("85")};
        // みず is the second of the two names LoadSmallTables gives radical 85 (さんずい+みず); each of
        // them counts as right.
        QTest::newRow("right slot, right name") << row << 2 << QStringLiteral("みず") << std::optional<int>(85) << true << true;
        QTest::newRow("wrong slot") << row << 1 << QStringLiteral("x") << std::optional<int>(30) << false << false;
        // Slot 0 means no choice was made. The name is judged apart from the radical, so it can be
        // right here.
        QTest::newRow("no slot") << row << 0 << QStringLiteral("さんずい") << std::optional<int>() << false << true;
        QTest::newRow("an empty slot") << row << 4 << QString() << std::optional<int>() << false << false;
        TMondaiRow written = row;
        // The judge compares the texts "085" and "85" and finds them different. If 85 were
        // recorded as the pick, it would equal the right radical 85 and busyuRight() would
        // contradict the judge, so the answer is recorded without a pick.
        written[1] = QStringLiteral("085");
        QTest::newRow("the right number written otherwise is judged wrong")
            << written << 1 << QString() << std::optional<int>() << false << false;
    }
    void makeAnswer()
    {
        QFETCH(TMondaiRow, row);
        QFETCH(int, slot);
        QFETCH(QString, typed);
        QFETCH(std::optional<int>, picked);
        QFETCH(bool, busyuRight);
        QFETCH(bool, nameRight);
        // The names of the radicals come from these tables, so they must be filled before
        // JudgeAnswers is called. LoadSmallTables empties them first, so entries left by an
        // earlier row do not matter.
        LoadSmallTables();
        const THistoryAnswer a = MakeAnswer(JudgeAnswers(row, slot, typed), QStringLiteral("4"), T0);
        QCOMPARE(a.Picked, picked);
        QCOMPARE(a.busyuRight(), busyuRight);
        QCOMPARE(a.NameRight, nameRight);
        QCOMPARE(a.Seikai, 85);
        QCOMPARE(a.Kanzi, QStringLiteral("池"));
        QCOMPARE(a.Level, QStringLiteral("4"));
        QCOMPARE(a.When, T0);
        ClearBusyuTables();
    }

    // ---- the file ----

    void pathBesideTheUserFile()
    {
        // Must stand before any path is asked for: it points the program folder and
        // Settings.UserPath at a temporary folder, and the file paths are made from these.
        ScratchFolder folder;
        const QString user = UserFilePath(QStringLiteral("taro"));
        const QString history = HistoryFilePath(QStringLiteral("taro"));
        // Without the four characters of the ending both paths are the same: one user's files
        // share folder and base name.
        QCOMPARE(history.chopped(4), user.chopped(4));
        QVERIFY(history.endsWith(QStringLiteral(".snh")));
        QVERIFY(user.endsWith(QStringLiteral(".snb")));
    }

    void fileRoundTrip()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        // No file yet is an ordinary state, reported by a flag. A path that exists but cannot be
        // read throws instead, as aFileThatCannotBeRead shows.
        QVERIFY(ReadHistoryFile(path, T0).Missing);
        AppendHistoryFile(path, {A1, A2});
        AppendHistoryFile(path, {A3});
        const THistoryRead read = ReadHistoryFile(path, T0 + Day);
        QVERIFY(!read.Missing);
        QCOMPARE(read.Unreadable, 0);
        QCOMPARE(read.Answers, (THistoryAnswers{A1, A2, A3}));
        // Scrambled ASCII, one answer a line, each line scrambled from the
        // key's first character on.
        const QByteArray bytes = ReadBytes(path);
        // Compared byte by byte with lines scrambled one at a time. Since no line depends on the
        // one before it, a damaged line costs just its own answer.
        QCOMPARE(bytes, FileLine(A1) + FileLine(A2) + FileLine(A3));
        for (const char c : bytes)
            QVERIFY(QByteArrayView("0123456789ABCDEF\r\n").contains(c));
    }

    void readKeepsTheReadablePart_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("answers");
        QTest::addColumn<int>("unreadable");
        const QByteArray a1 = FileLine(A1), a2 = FileLine(A2), a3 = FileLine(A3);
        QTest::newRow("good") << a1 + a2 + a3 << 3 << 0;
        // A line that cannot be read counts as one unreadable line, and reading goes on at the
        // next line break.
        QTest::newRow("garbage between") << a1 + "hello, world\r\n" + a2 << 2 << 1;
        QTest::newRow("another key") << a1 + FileLine(A2, QStringLiteral("zzz")) + a3 << 2 << 1;
        QTest::newRow("a foreign file") << FileLine(A1, QStringLiteral("abc")) + FileLine(A2, QStringLiteral("abc")) << 0 << 2;
        QTest::newRow("cut in the middle of the last line") << a1 + a2 + a3.left(30) << 2 << 1;
        // Just the LF is missing, so the CR is still at the end of the line. It must be taken off
        // before decoding, or the last answer would be lost.
        QTest::newRow("cut between CR and LF") << a1 + a2 + a3.chopped(1) << 3 << 0;
        // The three characters removed are CR, LF and one digit. The new line break makes this a
        // complete line with half a byte at its end.
        QTest::newRow("an odd number of digits") << a1 + a2.chopped(3) + "\r\n" << 1 << 1;
        QTest::newRow("LF line ends") << a1.chopped(2) + "\n" + a2.chopped(2) + "\n" << 2 << 0;
        QTest::newRow("blank lines are no damage") << "\r\n" + a1 + "\r\n\r\n" + a2 << 2 << 0;
        // The mark's three bytes become part of the first line, which is lost with them; the
        // second line is read.
        QTest::newRow("a byte-order mark") << "\xEF\xBB\xBF" + a1 + a2 << 1 << 1;
        QTest::newRow("NUL bytes") << a1 + QByteArray(50, '\0') + "\r\n" + a2 << 2 << 1;
        // The test reads with T0 as the current time. Three days ahead is beyond the one day
        // allowed, so the line counts as unreadable although its check is right.
        QTest::newRow("a line from the future")
            << a1 + FileLine(Ans(T0 + 3 * Day, QStringLiteral("休"), 9, 9, true)) + a2 << 2 << 1;
        // Exactly one day ahead is still accepted, so the limit itself belongs to the allowed
        // range. A2 and A3, 60 and 120 seconds after T0, pass in the other rows for the same
        // reason.
        QTest::newRow("a day ahead is still a clock's error")
            << a1 + FileLine(Ans(T0 + Day, QStringLiteral("休"), 9, 9, true)) << 2 << 0;
        // Three MiB without a line break must count as one unreadable line, however many reads it
        // takes, and the answer after it must still be found.
        QTest::newRow("a huge line") << a1 + QByteArray(3 << 20, 'A') + "\r\n" + a2 << 2 << 1;
        QTest::newRow("a huge last line without a break") << a1 + a2 + QByteArray(3 << 20, '7') << 2 << 1;
        // An empty file exists, so it gives no answers and no damage, and `Missing` stays false.
        QTest::newRow("empty") << QByteArray() << 0 << 0;
    }
    void readKeepsTheReadablePart()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, answers);
        QFETCH(int, unreadable);
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        WriteBytes(path, bytes);
        const THistoryRead read = ReadHistoryFile(path, T0);
        QCOMPARE(int(read.Answers.size()), answers);
        QCOMPARE(read.Unreadable, unreadable);
        QVERIFY(!read.Missing);
    }

    void answersOutsideTheDataSetAreKept()
    {
        ScratchFolder folder;
        LoadSmallTables();
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        // Neither 280 nor 12 is in the small tables loaded above. Reading must not drop such an
        // answer, or a changed data set would cost the learner part of the history.
        const THistoryAnswer gone = Ans(T0, QStringLiteral("鬱"), 280, 12, false);
        AppendHistoryFile(path, {gone});
        QCOMPARE(ReadHistoryFile(path, T0).Answers, THistoryAnswers{gone});
        ClearBusyuTables();
    }

    void answersOfTwoCopiesAreReadInTimeOrder()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        AppendHistoryFile(path, {A2, A3});
        // The file now holds A2, A3, A1, as an append does not reorder it. The order by time is
        // made when it is read.
        AppendHistoryFile(path, {A1});
        QCOMPARE(ReadHistoryFile(path, T0).Answers, (THistoryAnswers{A1, A2, A3}));
    }

    void aFileThatCannotBeRead()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        // A folder at the history's own path can be neither read nor written as a file, whatever
        // rights the test runs with. It does exist, so it must not be taken for a missing history.
        QVERIFY(QDir().mkpath(path));
        QVERIFY_THROWS_EXCEPTION(AppError, ReadHistoryFile(path, T0));
        QVERIFY_THROWS_EXCEPTION(AppError, AppendHistoryFile(path, {A1}));
    }

    // The history is a learner's own file: a new one is private, and a
    // link planted in its place is neither read nor written through.
    void aNewFileIsPrivate()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        AppendHistoryFile(path, {A1});
        // Looks at the read and write rights of group and others together; none of the four may be
        // set.
        QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }
    void aPlantedLinkIsRefused()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        const QString target = path + QStringLiteral(".target");
        // The target holds a good line, so reading through the link would succeed and give A1. The
        // exception therefore comes from the link and not from what the file holds.
        WriteBytes(target, FileLine(A1));
        QVERIFY(QFile::link(target, path));
        QVERIFY_THROWS_EXCEPTION(AppError, ReadHistoryFile(path, T0));
        QVERIFY_THROWS_EXCEPTION(AppError, AppendHistoryFile(path, {A2}));
        QCOMPARE(ReadBytes(target), FileLine(A1));
    }
    void aNamedPipeIsNeitherReadNorWritten()
    {
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        // Opening a pipe in the usual blocking way waits until another process opens its other
        // end. A reader or writer that did so would hang here instead of throwing.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QVERIFY_THROWS_EXCEPTION(AppError, ReadHistoryFile(path, T0));
        QVERIFY_THROWS_EXCEPTION(AppError, AppendHistoryFile(path, {A1}));
    }

    // Whatever the file held stays byte for byte at its start.
    void appendKeepsWhatTheFileHeld_data()
    {
        QTest::addColumn<QByteArray>("before");
        // `joint` is what the append puts between the old bytes and its own first line: a line
        // break if the file does not end with one, otherwise nothing.
        QTest::addColumn<QByteArray>("joint");
        QTest::addColumn<int>("unreadable");
        const QByteArray a1 = FileLine(A1);
        QTest::newRow("good lines") << a1 << QByteArray() << 0;
        // Without the break the first new line would run on from "0A1B2C" and be lost together
        // with the cut one.
        QTest::newRow("a cut last line gets its break") << a1 + "0A1B2C" << QByteArray("\r\n") << 1;
        // The length is given because the text has a NUL inside, where a plain string would end.
        // The 12 bytes are 2 + 7 + 2 and the literal's own closing NUL.
        QTest::newRow("garbage") << QByteArray("\x01\x02garbage\x00\xFF", 12) << QByteArray("\r\n") << 1;
        QTest::newRow("a foreign file") << FileLine(A1, QStringLiteral("qq")) << QByteArray() << 1;
        QTest::newRow("a last line ended by LF alone") << a1.chopped(2) + "\n" << QByteArray() << 0;
    }
    void appendKeepsWhatTheFileHeld()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, joint);
        QFETCH(int, unreadable);
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        WriteBytes(path, before);
        AppendHistoryFile(path, {A2, A3});
        QCOMPARE(ReadBytes(path), before + joint + FileLine(A2) + FileLine(A3));
        const THistoryRead read = ReadHistoryFile(path, T0);
        QCOMPARE(read.Unreadable, unreadable);
        QCOMPARE(read.Answers.back(), A3);
    }

    // A disk that fills up in the middle of an append: the file is cut back
    // to what it held and the caller hears of it.
    void aFailedAppendTakesBackWhatItWrote()
    {
        REQUIRE_FILE_SIZE_LIMIT();
        ScratchFolder folder;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        AppendHistoryFile(path, {A1});
        const QByteArray before = ReadBytes(path);
        // Twenty lines of about 72 bytes each need some 1400 bytes, far more than the 100 allowed
        // below, so the append cannot finish.
        THistoryAnswers set(20, A2);

        bool threw = false;
        try {
            // Lives inside the try block, so the limit has ended before the file is read back and
            // compared.
            const FileSizeLimit limit(before.size() + 100);
            AppendHistoryFile(path, set);
        } catch (const AppError&) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(ReadBytes(path), before);
    }

    // ---- the session ----

    void aGuestKeepsAnswersInMemoryOnly()
    {
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        TAnswerHistory h;
        int saves = 0;
        // Replaces the writer by a counter; for a guest, who logs on with an empty name, it must
        // stay at 0.
        h.FSaveAnswers = [&](const QString&, const THistoryAnswers&) { ++saves; };
        h.LogOn(QString(), T0);
        h.Record(A1);
        h.Record(A2);
        h.EndSet();
        QCOMPARE(h.Answers(), (THistoryAnswers{A1, A2}));
        QCOMPARE(saves, 0);
        QVERIFY(boxes.shown.isEmpty());
        h.LogOff();
        QVERIFY(h.Answers().empty());
    }

    void aUsersSetIsSavedWhenItEnds()
    {
        // Declared before the history object, so it is destroyed after it, and the folder is still
        // there for whatever that object does at its end.
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        AppendHistoryFile(path, {A1});
        TAnswerHistory h;
        h.LogOn(QStringLiteral("taro"), T0);
        QCOMPARE(h.Answers(), THistoryAnswers{A1});
        h.Record(A2);
        QCOMPARE(h.Answers(), (THistoryAnswers{A1, A2})); // the running set counts at once
        QCOMPARE(ReadHistoryFile(path, T0).Answers, THistoryAnswers{A1}); // ... and is written at its end
        h.EndSet();                                     // left with 終 after one answer
        QCOMPARE(ReadHistoryFile(path, T0).Answers, (THistoryAnswers{A1, A2}));
        h.Record(A3);
        // The set with A3 was not ended, so the log-off itself has to save it.
        h.LogOff();
        QCOMPARE(ReadHistoryFile(path, T0).Answers, (THistoryAnswers{A1, A2, A3}));
        QVERIFY(boxes.shown.isEmpty());
    }

    void damageIsToldOnceAtLogon()
    {
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        WriteBytes(path, FileLine(A1) + "garbage\r\nmore garbage\r\n" + FileLine(A2));
        TAnswerHistory h;
        h.LogOn(QStringLiteral("taro"), T0);
        QCOMPARE(h.Answers(), (THistoryAnswers{A1, A2}));
        QCOMPARE(boxes.texts(), QStringList{LearningText::HistoryDamaged.arg(2)});
        QCOMPARE(boxes.shown.first().kind, MsgKind::Warning);
        h.Record(A3);
        h.EndSet();
        // Saving a set does not bring the message again; the one box is still that of the logon.
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(ReadHistoryFile(path, T0).Unreadable, 2); // the damaged lines stay in the file
    }

    // The message names the file and why it cannot be read.
    void anUnreadableFileLeavesAnEmptyHistory()
    {
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        const QString path = HistoryFilePath(QStringLiteral("taro"));
        // A folder in the file's place makes the logon's reading fail; フォルダです in the message below
        // names this reason.
        QVERIFY(QDir().mkpath(path));
        TAnswerHistory h;
        h.LogOn(QStringLiteral("taro"), T0);
        QVERIFY(h.Answers().empty());
        QCOMPARE(boxes.shown.size(), 1);
        const QString text = boxes.texts().first();
        QVERIFY2(text.startsWith(LearningText::HistoryUnreadable + u'\n'), qPrintable(text));
        QVERIFY2(text.contains(path) && text.contains(QStringLiteral("フォルダです")), qPrintable(text));
    }

    // A folder that takes no byte more (a file-size limit of 0, its signal
    // set aside as the program does): neither the history nor its lock can
    // be written, and the message names the history, the file the answers
    // were for, not the user file whose lock lies beside it.
    void aRefusedSaveNamesTheHistory()
    {
        REQUIRE_FILE_SIZE_LIMIT();
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        const QString user = QStringLiteral("taro");
        TAnswerHistory h;
        // Gives the object the program's own writers, including the lock beside the user file,
        // which is what the message must not name.
        SwitchHistoryUser(h, user);
        h.Record(A1);
        {
            // The inner block ends the limit right after the failed save, so that the second
            // EndSet can write.
            const FileSizeLimit none(0);
            h.EndSet();
        }
        QCOMPARE(boxes.shown.size(), 1);
        const QString text = boxes.texts().first();
        QVERIFY2(text.startsWith(LearningText::HistoryUnsaved + u'\n'), qPrintable(text));
        QVERIFY2(text.contains(HistoryFilePath(user)), qPrintable(text));
        QVERIFY2(!text.contains(UserFilePath(user)), qPrintable(text));
        QCOMPARE(h.Unsaved(), THistoryAnswers{A1}); // kept for the next set's end
        // No answer was added since the failure. Ending a set must try the waiting answers again
        // even so.
        h.EndSet();
        QCOMPARE(ReadHistoryFile(HistoryFilePath(user), T0).Answers, THistoryAnswers{A1});
    }

    // A save runs on a thread of its own while the window thread goes on
    // handling events: an answer judged then (by whatever the wait lets
    // through) is neither dropped with the answers written nor read by the
    // writer while it is added. It waits for the next save; the log-off
    // saves until nothing is left.
    void anAnswerJudgedWhileASaveIsUnderWay_data()
    {
        QTest::addColumn<bool>("saveFails");
        QTest::addColumn<bool>("keepFails");
        QTest::addColumn<bool>("atLogOff");
        QTest::newRow("saved at a set's end") << false << false << false;
        QTest::newRow("journal at a set's end") << true << false << false;
        QTest::newRow("neither at a set's end") << true << true << false;
        QTest::newRow("saved at the log-off") << false << false << true;
        QTest::newRow("journal at the log-off") << true << false << true;
    }
    void anAnswerJudgedWhileASaveIsUnderWay()
    {
        QFETCH(bool, saveFails);
        QFETCH(bool, keepFails);
        QFETCH(bool, atLogOff);
        const int toldOnce = saveFails ? 1 : 0; // kept in the journal, or not kept: told once
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        const QString user = QStringLiteral("taro");
        const QString path = HistoryFilePath(user);
        TAnswerHistory h;
        // Must come before the two wrappers are set, because they call the writers this installs.
        SwitchHistoryUser(h, user); // the program's writers: off the window thread, under the lock
        bool judged = false;
        // The writer has taken what it writes when the window thread judges
        // one more answer; it writes only then.
        auto whileWriting = [&](std::function<void(const QString&, const THistoryAnswers&)> writer, bool& fails) {
            // `writer` is copied because the parameter is gone once whileWriting returns. `fails`
            // stays a reference to the test's own variable, so setting it to false later also
            // changes the wrappers already installed.
            return [&, writer](const QString& at, const THistoryAnswers& answers) {
                WaitOffWindowThread([&] {
                    // Copied before A3 is recorded, so the write holds A1 and A2. A3 must then be
                    // found among the answers still to be saved.
                    const THistoryAnswers taken = answers;
                    // Just the first writer call adds A3. If that save fails, the journal's call
                    // goes straight to its own result, and the log-off can come to an end.
                    if (!judged) {
                        judged = true;
                        QSemaphore recorded;
                        // Queued on the application object, so the answer is recorded on the
                        // window thread, as soon as that handles events during its wait.
                        QMetaObject::invokeMethod(
                            QCoreApplication::instance(),
                            [&] {
                                h.Record(A3);
                                recorded.release();
                            },
                            Qt::QueuedConnection);
                        // Holds the writer until A3 is recorded. This works because the window
                        // thread keeps handling events; if it just waited for the writer, each
                        // would wait for the other.
                        recorded.acquire();
                    }
                    if (fails)
                        throw AppError(QStringLiteral("full"));
                    writer(at, taken);
                });
            };
        };
        h.FSaveAnswers = whileWriting(h.FSaveAnswers, saveFails);
        h.FKeepAnswers = whileWriting(h.FKeepAnswers, keepFails);
        h.Record(A1);
        h.Record(A2);
        if (atLogOff) {
            h.LogOff();
        } else {
            h.EndSet();
            // A save or a journal entry takes A1 and A2 off the list and leaves A3. If both fail,
            // all three stay, in the order they were given.
            QCOMPARE(h.Unsaved(), keepFails ? (THistoryAnswers{A1, A2, A3}) : THistoryAnswers{A3});
            QCOMPARE(h.Answers(), (THistoryAnswers{A1, A2, A3}));
            // Lets both writers work again, so the log-off can write what is left.
            saveFails = keepFails = false;
            h.LogOff();
        }
        QVERIFY(judged);
        // In the row "journal at the log-off" the history's own writer is refused to the end, so
        // there the three answers come by way of the journal.
        QCOMPARE(ReadHistoryFile(path, T0).Answers, (THistoryAnswers{A1, A2, A3}));
        QVERIFY2(!boxes.texts().contains(LearningText::HistoryLost.arg(1)), qPrintable(boxes.texts().join(u'|')));
        QCOMPARE(boxes.shown.size(), toldOnce);
    }

    void unsavedAnswersWaitForTheNextSet()
    {
        ScratchFolder folder;
        ScriptedMessageBoxes boxes;
        TAnswerHistory h;
        bool diskFull = true;
        THistoryAnswers saved;
        h.FSaveAnswers = [&](const QString&, const THistoryAnswers& answers) {
            if (diskFull)
                throw AppError(QStringLiteral("full"));
            // Adds to what was saved before, so an answer handed over twice would show up twice in
            // the comparison below.
            saved.insert(saved.end(), answers.begin(), answers.end());
        };
        // The disk that refuses the history refuses the journal too.
        h.FKeepAnswers = [&](const QString&, const THistoryAnswers&) {
            if (diskFull)
                throw AppError(QStringLiteral("full"));
        };
        // The writers are set before the logon, so every save of this test goes through them and
        // no file is written by them.
        h.LogOn(QStringLiteral("taro"), T0);
        h.Record(A1);
        h.EndSet();
        h.Record(A2);
        h.EndSet();
        QCOMPARE(boxes.texts(), QStringList{LearningText::HistoryUnsaved}); // told once
        QCOMPARE(h.Unsaved(), (THistoryAnswers{A1, A2}));
        diskFull = false;
        h.Record(A3);
        // One call hands over the two answers that waited and the new one, oldest first, and
        // empties the list.
        h.EndSet();
        QCOMPARE(saved, (THistoryAnswers{A1, A2, A3}));
        QVERIFY(h.Unsaved().empty());
        diskFull = true;
        h.Record(A1);
        h.EndSet(); // a new failure after a success is told again
        QCOMPARE(boxes.shown.size(), 2);
    }
};

// Creates a QCoreApplication without a window system. Its event loop is needed when the thread
// test queues a call on QCoreApplication::instance().
QTEST_GUILESS_MAIN(TstAnswerHistory)
#include "tst_answerhistory.moc"
