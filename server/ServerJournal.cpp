// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/ServerJournal.h"
#include "common/FileError.h"
#include "common/FileLock.h"
#include "common/FileReader.h"
#include "common/FileWriter.h"
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <array>

namespace {

// Keeps finished sets in a text file until the server has taken them, and reads them back.
// JournalLines writes a set as an S line, an optional R line for the record, an A line for each
// answer and an E line with the count of R and A lines. ParseJournal collects lines by set id and
// releases a set only when its E line agrees with what was read. KeepSetInJournal and DropSentSets
// change the file under one lock, while ReadJournal takes none and may meet a set still being
// written, which then counts as cut.
constexpr qsizetype MaxLineLength = 4096;

QByteArray uuidText(const QUuid& id)
{
    return id.toByteArray(QUuid::Id128);
}

// Accepts just the form uuidText writes: 32 lower-case hex digits without dashes. Upper-case
// digits and the null id are refused, so a set or answer that is read back has a usable id.
std::optional<QUuid> uuidOf(QByteArrayView text)
{
    if (text.size() != 32)
        return std::nullopt;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    const QUuid id = QUuid::fromRfc4122(QByteArray::fromHex(text.toByteArray()));
    return id.isNull() ? std::nullopt : std::optional<QUuid>(id);
}

// Decimal digits, with a minus sign where `negative` allows one.
std::optional<qint64> numberOf(QByteArrayView text, bool negative = false)
{
    const bool minus = negative && text.startsWith('-');
    const QByteArrayView digits = minus ? text.sliced(1) : text;
    // Eighteen digits fit a qint64 whatever they are, so the loop below cannot overflow. A lone
    // minus sign leaves no digits and is refused as well.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return minus ? -value : value;
}

// Reads at full width first and then checks the range, so 3000000000 is refused where a plain cast
// would turn it into another number.
std::optional<int> intOf(QByteArrayView text, bool negative = false)
{
    const std::optional<qint64> n = numberOf(text, negative);
    if (!n || *n > std::numeric_limits<int>::max() || *n < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(*n);
}

// Percent-encoding leaves no comma, CR or LF in a text, so texts cannot break the splitting into
// fields or lines. For example "a,b" becomes "a%2Cb", and textOf turns it back.
QByteArray textField(const QString& text)
{
    return text.toUtf8().toPercentEncoding();
}

QString textOf(QByteArrayView field)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(field.toByteArray()));
}

// A line: its fields, a comma and the CRC-16 (ISO 3309) of what comes
// before that comma, in decimal; CR LF.
void addLine(QByteArray& out, std::initializer_list<QByteArray> fields)
{
    QByteArray body;
    for (const QByteArray& f : fields) {
        // The separator depends on the body, not on the field, so an empty later field still gets
        // its comma. The first field must not be empty; here it is the line's kind.
        if (!body.isEmpty())
            body += ',';
        body += f;
    }
    out += body + ',' + QByteArray::number(qChecksum(body, Qt::ChecksumIso3309)) + "\r\n";
}

// The fields of a line whose check is right; none for any other.
std::optional<QList<QByteArrayView>> checkedFields(QByteArrayView line)
{
    // The check follows the last comma. In "S,1,<id>,12345" the body is "S,1,<id>" and the check
    // 12345.
    const qsizetype comma = line.lastIndexOf(',');
    // The limit covers the body, the comma and the check; the line end was taken off before. A
    // longer line counts as damaged.
    if (comma < 0 || line.size() > MaxLineLength)
        return std::nullopt;
    const QByteArrayView body = line.first(comma);
    const std::optional<qint64> check = numberOf(line.sliced(comma + 1));
    if (!check || *check != qChecksum(body, Qt::ChecksumIso3309))
        return std::nullopt;
    // The fields are views into the caller's bytes, which must outlive them.
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    // Running one step past the last character closes the final field. Empty fields are kept, so
    // "5,,1" gives three, and the fixed positions in recordOf and answerOf hold.
    for (qsizetype i = 0; i <= body.size(); ++i)
        if (i == body.size() || body[i] == ',') {
            fields.append(body.sliced(start, i - start));
            start = i + 1;
        }
    return fields;
}

std::optional<TStoreRecord> recordOf(const QList<QByteArrayView>& f)
{
    // Twelve fields: kind, format, set id and the nine values in the order JournalLines writes
    // them. Both places have to change together.
    if (f.size() != 12)
        return std::nullopt;
    const std::optional<QUuid> id = uuidOf(f[3]);
    const std::optional<qint64> finished = numberOf(f[4]);
    const std::optional<int> rate = intOf(f[5]), seikai = intOf(f[6]), kazu = intOf(f[7]);
    if (!id || !finished || !rate || !seikai || !kazu)
        return std::nullopt;
    return TStoreRecord{*id, *rate, *seikai, *kazu, textOf(f[8]), textOf(f[9]), textOf(f[10]), *finished,
                        textOf(f[11])};
}

std::optional<TStoreAnswer> answerOf(const QList<QByteArrayView>& f)
{
    if (f.size() != 11)
        return std::nullopt;
    const std::optional<QUuid> id = uuidOf(f[3]);
    const std::optional<qint64> when = numberOf(f[4]);
    const std::optional<int> seikai = intOf(f[7], true);
    // An empty field means that nothing was picked and is valid. A field with text that is no
    // number also gives nothing, so the test below tells the two apart by looking at the field
    // again.
    const std::optional<int> picked = f[8].isEmpty() ? std::nullopt : intOf(f[8], true);
    const bool flagsOk = (f[9] == "0" || f[9] == "1") && (f[10] == "0" || f[10] == "1");
    if (!id || !when || !seikai || (!f[8].isEmpty() && !picked) || !flagsOk)
        return std::nullopt;
    return TStoreAnswer{*id, *when, textOf(f[5]), textOf(f[6]), *seikai, picked, f[9] == "1", f[10] == "1"};
}

// Reads the journal as it stands, for a change under its lock.
TJournalRead readJournalFile(const QString& path)
{
    const QFileInfo info(path);
    // A symbolic link whose target is gone does not "exist" for QFileInfo. It goes on to the read
    // instead of passing for an empty journal.
    if (!info.exists() && !info.isSymLink())
        return {};
    return ParseJournal(ReadFileBytes(path, FileKind::AnswerHistory));
}

QString lockPathOf(const QString& path)
{
    return path + QStringLiteral(".lock");
}

// The journal's lock. A seat killed between making the lock file and
// writing its first line leaves one that names no process, which only a
// wait until it is stale takes over; a shorter wait would give up on it at
// every set and logon after, and the journal would never be sent. Only the
// learner's own seats share the journal, so a wait is rare and short.
FileLock journalLock(const QString& path)
{
    return FileLock(lockPathOf(path), path, FileLock::StaleAfter() + FileLock::WaitMs);
}

} // namespace

QString ServerJournalPath(const QString& folder, const QString& host, int port, const QString& database,
                          const QString& userName)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The newline after each part keeps neighbours apart: "ab" and "c" hash differently from "a"
    // and "bc". Changing the parts or their order changes the file name, and journals already kept
    // would no longer be found.
    for (const QString& part : {host, QString::number(port), database, userName}) {
        hash.addData(part.toUtf8());
        hash.addData(QByteArrayView("\n", 1));
    }
    QString base = folder;
    if (!base.isEmpty() && !base.endsWith(u'/'))
        base += u'/';
    return base + QStringLiteral("server-") + QString::fromLatin1(hash.result().toHex().left(32))
        + QStringLiteral(".snq");
}

QByteArray JournalLines(const TStoreSet& set)
{
    QByteArray out;
    const QByteArray setId = uuidText(set.Id);
    addLine(out, {"S", "1", setId});
    int lines = 0;
    if (const std::optional<TStoreRecord>& r = set.Record) {
        addLine(out, {"R", "1", setId, uuidText(r->Id), QByteArray::number(r->FinishedAt), QByteArray::number(r->Rate),
                      QByteArray::number(r->SeikaiCount), QByteArray::number(r->MondaiKazu), textField(r->Hindo),
                      textField(r->Level), textField(r->Date), textField(r->Seat)});
        ++lines;
    }
    for (const TStoreAnswer& a : set.Answers) {
        addLine(out, {"A", "1", setId, uuidText(a.Id), QByteArray::number(a.When), textField(a.Level),
                      textField(a.Kanzi), QByteArray::number(a.Seikai),
                      a.Picked ? QByteArray::number(*a.Picked) : QByteArray(""), a.NameRight ? "1" : "0",
                      a.Review ? "1" : "0"});
        ++lines;
    }
    // The count covers R and A lines, not S or E. A record with three answers ends with 4.
    addLine(out, {"E", "1", setId, QByteArray::number(lines)});
    return out;
}

TJournalRead ParseJournal(QByteArrayView bytes)
{
    // A set whose S line has been read but not yet its E line. Lines counts its good R and A
    // lines, for comparison with the E line.
    struct TPending {
        TStoreSet Set;
        int Lines = 0;
        bool Damaged = false;
    };
    TJournalRead read;
    QHash<QUuid, TPending> pending;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        // The last line may lack its newline after a cut write; it is still read, and its check
        // decides.
        if (end < 0)
            end = bytes.size();
        QByteArrayView line = bytes.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const std::optional<QList<QByteArrayView>> f = checkedFields(line);
        // The second field is the format number. A line with any value but 1 is counted as
        // damaged, as is one whose set id cannot be read.
        const std::optional<QUuid> setId = f && f->size() >= 3 && f->at(1) == "1" ? uuidOf(f->at(2)) : std::nullopt;
        if (!setId) {
            ++read.Damaged;
            continue;
        }
        const QByteArrayView kind = f->at(0);
        if (kind == "S") {
            // A set's copy starts: one before it without its end was cut.
            read.CutSets += pending.remove(*setId) ? 1 : 0;
            pending[*setId].Set.Id = *setId;
            continue;
        }
        const auto it = pending.find(*setId);
        if (it == pending.end()) { // a line of no set that was started
            ++read.Damaged;
            continue;
        }
        TPending& p = *it;
        if (kind == "E") {
            const std::optional<int> lines = f->size() == 4 ? intOf(f->at(3)) : std::nullopt;
            // A line that failed its check was never added to Lines, so it shows up here. If one
            // of three lines is bad, E says 3 but Lines is 2: the set is dropped, and Damaged
            // grows by 1 for the bad line and by 3 for the two good ones and the E line.
            if (lines && *lines == p.Lines && !p.Damaged)
                read.Sets.push_back(std::move(p.Set));
            else
                read.Damaged += p.Lines + 1;
            pending.remove(*setId);
        } else if (kind == "R" && !p.Set.Record && (p.Set.Record = recordOf(*f))) {
            ++p.Lines;
        } else if (std::optional<TStoreAnswer> a = kind == "A" ? answerOf(*f) : std::nullopt) {
            p.Set.Answers.push_back(std::move(*a));
            ++p.Lines;
        } else {
            p.Damaged = true;
            ++read.Damaged;
        }
    }
    // Sets still pending at the end of the bytes never had their E line.
    read.CutSets += int(pending.size());
    return read;
}

void KeepSetInJournal(const QString& path, const TStoreSet& set)
{
    const FileLock lock = journalLock(path);
    AppendLinesDurably(path, JournalLines(set), FileKind::AnswerHistory);
}

TJournalRead ReadJournal(const QString& path)
{
    return readJournalFile(path);
}

void DropSentSets(const QString& path, const QSet<QUuid>& sent)
{
    const FileLock lock = journalLock(path);
    // Read again under the lock, so that sets appended since the caller read the journal are seen
    // and kept.
    const TJournalRead read = readJournalFile(path);
    QByteArray kept;
    // Sets are written out anew from their parsed form, so only complete ones survive. If a set
    // was kept twice, both copies leave together, as they share the id.
    for (const TStoreSet& set : read.Sets)
        if (!sent.contains(set.Id))
            kept += JournalLines(set);
    if (!kept.isEmpty()) {
        SaveFileAtomically(path, kept, FileKind::AnswerHistory);
        return;
    }
    // Reached when no set is left. A journal that is already gone is no error.
    QFile file(path);
    if (file.exists() && !file.remove())
        throw FileError(FileProblem::NotWritable, path, file.errorString());
}
