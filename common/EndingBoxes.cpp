// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/EndingBoxes.h"
#include "common/AppError.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include "common/Platform.h"
#include <QDateTime>
#include <cstdio>

namespace {

// A line of the log: "<time> <learner> <what> <text>", the learner "-"
// when nobody was logged on; <what> is "message" (told at the next logon),
// "question" (answered for nobody; never told) or "told" (no text).
const QByteArray kMessage = "message";
const QByteArray kQuestion = "question";
const QByteArray kTold = "told";
constexpr qint64 kReadTailBytes = 256 * 1024;

// Writing and reading both go through here, so lines written while nobody was logged on are found
// again by asking with an empty learner.
QByteArray learnerField(const QString& learner)
{
    return learner.isEmpty() ? QByteArray("-") : learner.toUtf8();
}

void appendLine(const QString& logPath, const QString& learner, const QByteArray& what, const QString& text)
{
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + ' ' + learnerField(learner) + ' ' + what;
    // An empty text adds no blank either: a "told" line must have exactly three fields to count in
    // UntoldEndMessages.
    if (!text.isEmpty())
        line += ' ' + text.toUtf8();
    AppendLinesDurably(logPath, line + "\r\n", FileKind::Export);
}

} // namespace

MsgAnswer EndingMessageBoxes::show(MsgKind, const QString& text, MsgButtons buttons, MsgDefault)
{
    // The log holds one entry a line, so a line break inside the text would cut the entry in two.
    const QString line = QString(text).replace(u'\n', u' ');
    std::fprintf(stderr, "hotaru: %s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
    try {
        appendLine(FLogPath, FLearner, buttons == MsgButtons::Ok ? kMessage : kQuestion, line);
    } catch (const AppError&) {
        // standard error has it
    }
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::OkCancel:
        return MsgAnswer::Cancel;
    case MsgButtons::YesNo:
        break;
    }
    return MsgAnswer::No;
}

QString EndLogPath(const QString& folder)
{
    return folder + QStringLiteral("hotaru.log");
}

QStringList UntoldEndMessages(const QByteArray& log, const QString& learner)
{
    const QByteArray who = learnerField(learner);
    QStringList untold;
    // Even an empty log splits into one element, so removeLast has something to take.
    QList<QByteArray> lines = log.split('\n');
    lines.removeLast(); // not ended by a line break: not whole, or empty
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QList<QByteArray> fields = line.split(' ');
        // The size is checked first, since the fields after it are read by index.
        if (fields.size() < 3 || fields[1] != who
            || !QDateTime::fromString(QString::fromUtf8(fields[0]), Qt::ISODate).isValid())
            continue;
        // The log is in order of writing, so a "told" line drops just what was gathered before it.
        // The text is cut from the line itself, which keeps its own blanks: a time of 19
        // characters, "-" and "message" with their three blanks put it at 19 + 1 + 7 + 3 = 30.
        if (fields[2] == kTold && fields.size() == 3)
            untold.clear();
        else if (fields[2] == kMessage && fields.size() > 3)
            untold.append(QString::fromUtf8(line.mid(fields[0].size() + fields[1].size() + fields[2].size() + 3)));
    }
    return untold;
}

QStringList ReadUntoldEndMessages(const QString& logPath, const QString& learner)
{
    int fd = -1;
    try {
        fd = OpenFileToRead(logPath, FileKind::Export);
    } catch (const AppError&) {
        return {};
    }
    QByteArray tail;
    const std::optional<Platform::FileStatus> st = Platform::StatusOf(fd);
    const qint64 size = st ? st->size : 0;
    // A log of 300 KB is read from 44 KB on, a shorter one from its start.
    const qint64 from = size > kReadTailBytes ? size - kReadTailBytes : 0;
    if (size > 0) {
        tail.resize(qsizetype(size - from));
        qsizetype got = 0;
        qint64 n = 0;
        // One read may bring less than asked for; the loop goes on until the tail is full, the
        // file ends or a read fails, and what was got is still used.
        while (got < tail.size() && (n = Platform::ReadAt(fd, tail.data() + got, tail.size() - got, from + got)) > 0)
            got += n;
        tail.truncate(got);
    }
    Platform::Close(fd);
    // With no line break in the tail, indexOf gives -1 and all of it stays; UntoldEndMessages then
    // drops it as a line not ended.
    if (from > 0)
        tail = tail.mid(tail.indexOf('\n') + 1); // the first line read may be a part of one
    return UntoldEndMessages(tail, learner);
}

void NoteEndMessagesTold(const QString& logPath, const QString& learner)
{
    appendLine(logPath, learner, kTold, QString());
}
