// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "common/FileLock.h"
#include "common/FileWriter.h"
#include "common/TextFile.h"
#include "learning/HistoryFile.h"
#include "learning/LearningFixtures.h"
#include "users/InstallKeys.h"
#include "users/Password.h"
#include "users/Scrambler.h"
#include "users/SeisekiRecord.h"
#include "users/UserFile.h"
#include "users/UserFileLock.h"
#include <QDateTime>
#include <QTimeZone>
#include <QDir>
#include <QFile>
#include <QMap>
#include <memory>

// A class folder: three learners with records and answers over the last
// weeks, one damaged user file, one file of another installation, one
// foreign file and one learner whose lock another copy holds.
//
// Today is the day of T0 (UTC). Records and answers are dated in days
// before today:
//   taro:   records 0, 3, 10, 40 days ago; answers 1, 20, 50 days ago
//   Kenta:  records 5 days ago; answers 2 days ago; full name 山田 健太
//   hanako: a record 60 days ago only; no history
//   locked (its lock held): a record today, answers today
namespace ClassFixture {

inline const QTimeZone Zone = QTimeZone::utc();
// How long a test waits for the class to be read: a wait, not a limit (the
// reading ends it as soon as it is done), long enough for a loaded machine.
inline constexpr int ReadingWaitMs = 60000;
inline QDate Today()
{
    return QDateTime::fromSecsSinceEpoch(T0, Zone).date();
}
inline QString DaysAgo(int n)
{
    return Today().addDays(-n).toString(QStringLiteral("yyyy/MM/dd"));
}

// A user file as the program writes it, with records given as lines.
inline void WriteUserFile(const QString& name, const QString& password, const QStringList& records,
                          const QString& contentKey = ContentKey())
{
    QStringList lines{name, HashPassword(password)};
    lines += records;
    const QString line = EncodeText(JoinLines(lines), contentKey) + QStringLiteral("\r\n");
    SaveFileAtomically(UserFilePath(name), line.toLatin1(), FileKind::UserFile);
}

inline QString Record(int seikai, int kazu, const QString& level, int daysAgo)
{
    return MakeSeisekiRecord(seikai, kazu, QStringLiteral("-"), level, DaysAgo(daysAgo));
}

inline void WriteAnswers(const QString& name, const THistoryAnswers& answers)
{
    AppendHistoryFile(HistoryFilePath(name), answers);
}

// The passwords the fixture's learners have.
inline QString PasswordOf(const QString& name)
{
    return name + QStringLiteral("pw1");
}

inline QString DamagedFileName()
{
    return MakeUserFileName(QStringLiteral("broken")) + QStringLiteral(".snb");
}

inline QString OtherKeysFileName()
{
    return MakeUserFileName(QStringLiteral("stranger")) + QStringLiteral(".snb");
}

inline void MakeClass(const QString& folder)
{
    using A = THistoryAnswers;
    const auto at = [](int daysAgo, int minute) { return T0 - daysAgo * Day + minute * 60; };
    WriteUserFile(QStringLiteral("taro"), PasswordOf(QStringLiteral("taro")),
                  {Record(8, 10, QStringLiteral("6"), 40), Record(6, 10, QStringLiteral("6"), 10),
                   Record(9, 10, QStringLiteral("5"), 3), Record(7, 10, QStringLiteral("6"), 0)});
    WriteAnswers(QStringLiteral("taro"),
                 A{Ans(at(50, 0), QStringLiteral("休"), 9, 9, true), Ans(at(20, 0), QStringLiteral("池"), 85, 30, true),
                   Ans(at(20, 1), QStringLiteral("海"), 85, 85, false), Ans(at(1, 0), QStringLiteral("郡"), 163, 170, false, QStringLiteral("5")),
                   Ans(at(1, 1), QStringLiteral("池"), 85, 85, true)});
    WriteUserFile(QStringLiteral("Kenta"), PasswordOf(QStringLiteral("Kenta")),
                  {Record(5, 10, QStringLiteral("4"), 5)});
    WriteAnswers(QStringLiteral("Kenta"),
                 A{Ans(at(2, 0), QStringLiteral("郡"), 163, 170, false, QStringLiteral("5")),
                   Ans(at(2, 1), QStringLiteral("陸"), 170, 163, false, QStringLiteral("5")),
                   Ans(at(2, 2), QStringLiteral("池"), 85, 85, true)});
    QFile ini(ProgramFolder() + QStringLiteral("Kentahotaru.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(QStringLiteral("[Option]\r\nFullName=山田 健太\r\n").toUtf8().prepend("\xEF\xBB\xBF"));
    ini.close();
    WriteUserFile(QStringLiteral("hanako"), PasswordOf(QStringLiteral("hanako")),
                  {Record(10, 10, QStringLiteral("6"), 60)});
    WriteUserFile(QStringLiteral("locked"), PasswordOf(QStringLiteral("locked")),
                  {Record(3, 4, QStringLiteral("3"), 0)});
    WriteAnswers(QStringLiteral("locked"), A{Ans(at(0, 0), QStringLiteral("花"), 140, 140, true, QStringLiteral("3"))});

    // Not hexadecimal at all.
    QFile damaged(folder + DamagedFileName());
    if (damaged.open(QIODevice::WriteOnly))
        damaged.write("this is no scrambled text\r\n");
    damaged.close();
    // Scrambled with another content key: it decodes to nothing of ours.
    WriteUserFile(QStringLiteral("stranger"), QStringLiteral("pw"), {}, QStringLiteral("otherkey"));
    QFile notes(folder + QStringLiteral("notes.txt"));
    if (notes.open(QIODevice::WriteOnly))
        notes.write("lesson plan\n");
    notes.close();
}

// A learner whose history grew past a small bound again and again, so
// that most of its answers are in the summary: 30 sets of 20 answers over
// 60 days, at ５級 and ６級, the last two of each set reviews. Gives how many
// answers were written.
inline int MakeRolledOverLearner(const QString& name)
{
    WriteUserFile(name, PasswordOf(name), {Record(9, 10, QStringLiteral("6"), 1)});
    const QStringList kanzi{"休", "池", "海", "郡", "陸", "花"};
    const QList<int> seikai{9, 85, 85, 163, 170, 140};
    const THistoryRoom room{6000, 3000};
    int total = 0;
    for (int set = 0; set < 30; ++set) {
        THistoryAnswers answers;
        for (int i = 0; i < 20; ++i) {
            const int k = (set * 7 + i) % 6;
            THistoryAnswer a = Ans(T0 - (60 - 2 * set) * Day + i * 60, kanzi[k], seikai[k],
                                   (set + i) % 3 ? seikai[k] : 30, (set + i) % 4 != 0,
                                   set % 2 ? QStringLiteral("6") : QStringLiteral("5"));
            a.Review = i >= 18;
            answers.push_back(a);
        }
        AppendHistoryFile(HistoryFilePath(name), answers, room);
        total += int(answers.size());
    }
    return total;
}

// Every file of a folder with its bytes and its modification time, to show
// that reading changed nothing.
inline QMap<QString, QPair<QByteArray, qint64>> Snapshot(const QString& folder)
{
    QMap<QString, QPair<QByteArray, qint64>> files;
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(info.filePath());
        f.open(QIODevice::ReadOnly);
        files.insert(info.fileName(), {f.readAll(), info.lastModified().toMSecsSinceEpoch()});
    }
    return files;
}

} // namespace ClassFixture
