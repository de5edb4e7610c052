// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/HeldSeiseki.h"
#include "common/FileError.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include "common/StrictInt.h"
#include "common/TextFile.h"
#include "settings/Settings.h"
#include "users/InstallKeys.h"
#include "users/Scrambler.h"
#include "users/UserFile.h"
#include <QCryptographicHash>
#include <QFileInfo>

namespace {

// Turns held results into scrambled, check-summed lines and back, and works out which of them the
// user file still lacks. Writing tags each record, appends its CRC, then scrambles the line;
// parsing undoes those steps in reverse, so both directions must use the same content key. The
// mark is taken from the user file's lines before the records are added, and comparing it with the
// file's later state tells a finished addition from one that never happened.
const QString kHeldExtension = QStringLiteral(".snr");

// The line's text before its last comma, checked by CRC-16 (ISO 3309).
QString withCheck(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    return text + u',' + QString::number(qChecksum(QByteArrayView(latin)));
}

std::optional<QString> checked(const QString& line)
{
    // The text may hold commas itself, so only the last one splits off the check: "A,3,ab,1234"
    // gives the text "A,3,ab" and the check 1234.
    const qsizetype comma = line.lastIndexOf(u',');
    if (comma < 0)
        return std::nullopt;
    const QString text = line.left(comma);
    bool ok = false;
    const uint check = line.mid(comma + 1).toUInt(&ok);
    if (!ok || check != qChecksum(QByteArrayView(text.toLatin1())))
        return std::nullopt;
    return text;
}

} // namespace

QString HeldSeisekiPath(const QString& userName)
{
    return Settings.UserPath + MakeUserFileName(userName) + kHeldExtension;
}

THeldMark HeldMarkOf(const QStringList& userFileLines)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& line : userFileLines) {
        hash.addData(line.toUtf8());
        // The line end is hashed too, so that "ab", "c" and "a", "bc" give different fingerprints.
        hash.addData(QByteArrayView("\r\n"));
    }
    return {int(userFileLines.size()), hash.result().toHex()};
}

QByteArray HeldSeisekiBytes(const QStringList& records, const std::optional<THeldMark>& mark)
{
    const QString key = ContentKey();
    QByteArray bytes;
    auto add = [&](const QString& plain) { bytes += EncodeText(withCheck(plain), key).toLatin1() + "\r\n"; };
    for (const QString& record : records)
        add(QStringLiteral("R,") + record);
    if (mark)
        add(QStringLiteral("A,%1,%2").arg(mark->Lines).arg(QString::fromLatin1(mark->Fingerprint)));
    return bytes;
}

THeldSeiseki ParseHeldSeiseki(const QByteArray& bytes)
{
    // Fetched outside the try below: an unreadable installation file must throw here, not make
    // every line count as damaged.
    const QString key = ContentKey();
    THeldSeiseki held;
    held.Exists = true;
    for (const QString& line : SplitLines(QString::fromLatin1(bytes))) {
        if (line.isEmpty())
            continue;
        std::optional<QString> plain;
        try {
            plain = checked(DecodeText(line, key));
        } catch (const AppError&) {
        }
        // Records are taken whole before the split, since they may contain commas. A bare "R,"
        // falls through and counts as unreadable.
        if (plain && plain->startsWith(QStringLiteral("R,")) && plain->size() > 2) {
            held.Records.append(plain->mid(2));
            continue;
        }
        const QStringList fields = plain ? plain->split(u',') : QStringList();
        bool ok = false;
        const int lines = fields.value(1).toInt(&ok);
        if (fields.size() == 3 && fields[0] == QLatin1String("A") && ok && lines >= 0)
            held.Mark = THeldMark{lines, fields[2].toLatin1()};
        else
            ++held.Unreadable;
    }
    return held;
}

THeldSeiseki ReadHeldSeiseki(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) // a link pointing nowhere is refused by the reader
        return {};
    return ParseHeldSeiseki(ReadFileBytes(path, FileKind::UserFile));
}

QStringList HeldNotYetIn(const THeldSeiseki& held, const QStringList& userFileLines)
{
    if (!held.Mark)
        return held.Records;
    const THeldMark& mark = *held.Mark;
    // With a mark of 10 lines and 3 records, the file needs at least 13 lines: the first 10 must
    // match the fingerprint and the next 3 the records. Lines after those are ignored.
    const qsizetype after = mark.Lines + held.Records.size();
    if (userFileLines.size() >= after && HeldMarkOf(userFileLines.mid(0, mark.Lines)) == mark
        && userFileLines.mid(mark.Lines, held.Records.size()) == held.Records)
        return {};
    return held.Records;
}

void WriteHeldSeiseki(const QString& path, const QStringList& records, const std::optional<THeldMark>& mark)
{
    SaveFileAtomically(path, HeldSeisekiBytes(records, mark), FileKind::UserFile);
}
