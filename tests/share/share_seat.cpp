// SPDX-License-Identifier: GPL-3.0-or-later
// One seat of a classroom, as the share test starts it in a namespace of
// its own over a network folder: the learner "sharetest" finishing sets.
//   share_seat create FOLDER
//       registers the learner
//   share_seat seat FOLDER NAME
//       for every line "go N" read from standard input, saves the result of
//       set N (its frequency field "NAME-N") and its 10 answers as the main
//       window does at a set's end, printing "ack N" once both are saved and
//       "told: TEXT" for every message (the results are read just before
//       each save, as the results window on show reads them) (a question to try again is answered
//       はい three times, then いいえ: the result is held). At the end of its
//       input it adds what it held, then prints "figures: ..." (lock waits,
//       take-overs, locks not kept, reads made again, results held).
//   share_seat count FOLDER
//       prints "records R" (each frequency field once per line "record F"),
//       "answers A" and "unreadable U", read as the class window reads
//       the folder
#include "common/AppError.h"
#include "common/FileLock.h"
#include "common/FileReader.h"
#include "common/MessageBoxes.h"
#include "common/ProgramFolder.h"
#include "learning/HistoryFile.h"
#include "learning/SessionHistory.h"
#include "settings/Settings.h"
#include "users/UnitCode.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const QString kUser = QStringLiteral("sharetest");

class PrintedBoxes final : public MessageBoxes {
public:
    using MessageBoxes::show;
    int retries = 0;
    MsgAnswer show(MsgKind, const QString& text, MsgButtons buttons, MsgDefault) override
    {
        std::printf("told: %s\n", qPrintable(QString(text).replace(u'\n', u' ')));
        std::fflush(stdout);
        if (buttons != MsgButtons::YesNo)
            return MsgAnswer::Ok;
        return ++retries <= 3 ? MsgAnswer::Yes : MsgAnswer::No;
    }
};

// The 10 answers of set `n` of seat `name`: each one told apart by its
// kanji and its time.
void recordAnswers(const QString& name, long n)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < 10; ++i) {
        THistoryAnswer a;
        a.When = now;
        a.Level = QStringLiteral("5");
        a.Kanzi = QString(QChar(0x4E00 + (name == QLatin1String("pc1") ? 0 : 0x800) + int(n % 100) * 10 + i));
        a.Seikai = 1 + i;
        a.Picked = 1 + i;
        a.NameRight = true;
        SessionHistory.Record(a);
    }
}

int seat(const QString& name)
{
    PrintedBoxes boxes;
    setMessageBoxes(&boxes);
    SwitchHistoryUser(SessionHistory, kUser);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("go ", 0) != 0)
            continue;
        const long n = std::atol(line.c_str() + 3);
        boxes.retries = 0;
        // The seat has the learner's results on show (the results window
        // reads the file): its client now remembers the file as it was.
        try {
            ReadUserFileLines(UserFilePath(kUser));
        } catch (const AppError&) {
        }
        AddSeiseki(kUser, 7, 10, name + u'-' + QString::number(n), QStringLiteral("5"));
        recordAnswers(name, n);
        SessionHistory.EndSet();
        std::printf("ack %ld\n", n);
        std::fflush(stdout);
    }
    const int held = FlushHeldSeiseki(kUser, 60000);
    SessionHistory.LogOff();
    std::printf("figures: %d lock waits, %d stale locks taken over, %d locks not kept, %d reads made again, "
                "%d user file reads cut, %d results still held\n",
                FileLock::WaitCount(), FileLock::TakeOverCount(), FileLock::NotKeptCount(), StaleReadCount(),
                CutUserFileReadCount(), held);
    setMessageBoxes(nullptr);
    return 0;
}

int count()
{
    const QStringList lines = ReadUserFileLines(UserFilePath(kUser));
    std::printf("records %lld\n", static_cast<long long>(lines.size() - 2));
    for (const QString& record : lines.mid(2))
        std::printf("record %s\n", qPrintable(record.split(u',').value(3)));
    const THistoryRead read = ReadHistoryFile(HistoryFilePath(kUser), QDateTime::currentSecsSinceEpoch() + 3600);
    std::printf("answers %zu\nunreadable %d\n", read.Answers.size(), read.Unreadable);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    const QByteArray mode = argv[1];
    Settings.UserPath = QString::fromLocal8Bit(argv[2]);
    SetProgramFolderForTesting(Settings.UserPath);
    try {
        if (mode == "create") {
            CreateUserFile(kUser, QStringLiteral("pw1"));
            return 0;
        }
        if (mode == "seat" && argc == 4)
            return seat(QString::fromLocal8Bit(argv[3]));
        if (mode == "count")
            return count();
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 2;
}
