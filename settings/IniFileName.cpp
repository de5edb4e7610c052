// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFileName.h"
#include "common/FileWriter.h"

namespace {

const QString kSuffix = QStringLiteral("hotaru.ini");
const QString kEscapedSuffix = QStringLiteral("hotaru%.ini");
// The printable characters that FileNamePart replaces by "_".
const QString kReplaced = QStringLiteral("\\/:*?\"<>|");

bool needsEscape(QChar c)
{
    return c.unicode() < 0x20 || kReplaced.contains(c) || c == u'%';
}

QString escaped(const QString& userName)
{
    QString name;
    for (QChar c : userName) {
        if (needsEscape(c))
            name += u'%' + QStringLiteral("%1").arg(c.unicode(), 2, 16, QChar(u'0')).toUpper();
        else
            name += c;
    }
    return name;
}

} // namespace

QString IniFileName(const QString& userName)
{
    if (FileNamePart(userName) == userName)
        return userName + kSuffix;
    return escaped(userName) + kEscapedSuffix;
}

bool IsIniFileName(const QString& fileName)
{
    return fileName.endsWith(kSuffix) || fileName.endsWith(kEscapedSuffix);
}

QString OldIniFileName(const QString& userName)
{
    return FileNamePart(userName) + kSuffix;
}

QStringList NamesSharingOldIniFile(const QString& userName, int limit, bool* tooMany)
{
    *tooMany = false;
    const QString shared = FileNamePart(userName);
    if (shared == userName)
        return {};
    // Every "_" of the shared name may have been "_" or one of the
    // replaced characters.
    const QString choices = u'_' + kReplaced;
    QStringList names{QString()};
    for (QChar c : shared) {
        QStringList longer;
        for (const QString& name : names) {
            if (c != u'_') {
                longer.append(name + c);
                continue;
            }
            for (QChar choice : choices)
                longer.append(name + choice);
        }
        if (longer.size() > limit + 1) {
            *tooMany = true;
            return {};
        }
        names = longer;
    }
    names.removeOne(userName);
    return names;
}
