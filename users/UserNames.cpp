// SPDX-License-Identifier: GPL-3.0-or-later
#include "users/UserNames.h"
#include "common/AppError.h"
#include "users/InstallKeys.h"
#include "users/Scrambler.h"
#include "users/UserFile.h"
#include "users/UserFolderNames.h"
#include <QDir>

namespace {

constexpr qsizetype kPaddedLength = 20;

} // namespace

QString PaddedUserNameOfFile(const QString& baseName)
{
    if (baseName.size() < 2 * kPaddedLength || baseName.size() % 2 != 0)
        return QString();
    const QString key = NameKey();
    QString padded;
    try {
        padded = DecodeText(baseName, key);
    } catch (const AppError&) {
        return QString();
    }
    // Small digits: no name the program made. (Control characters are
    // names too: a kanji's low 8 bits may be any.)
    if (EncodeText(padded, key) != baseName)
        return QString();
    return padded;
}

QString UserNameOfPadded(const QString& padded)
{
    if (padded.size() != kPaddedLength)
        return padded;
    // The padding is MakeUserFileName's own: the names that pad to this one
    // are those whose file it names.
    const QString file = MakeUserFileName(padded);
    for (qsizetype n = 1; n < kPaddedLength; ++n)
        if (MakeUserFileName(padded.left(n)) == file)
            return padded.left(n);
    return padded;
}

QStringList UserNamesInFolder(const QString& folder)
{
    QStringList names;
    const QStringList files = QDir(folder).entryList({QStringLiteral("*") + UserFileSuffix}, QDir::Files);
    for (const QString& file : files) {
        const QString padded = PaddedUserNameOfFile(file.chopped(UserFileSuffix.size()));
        if (!padded.isEmpty())
            names.append(UserNameOfPadded(padded));
    }
    return names;
}

QString FoldedUserName(const QString& name)
{
    return name.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

QStringList LookAlikeUserNames(const QString& name, const QStringList& names)
{
    const QString folded = FoldedUserName(name);
    QStringList alike;
    for (const QString& other : names)
        if (other != name && FoldedUserName(other) == folded && !alike.contains(other))
            alike.append(other);
    return alike;
}
