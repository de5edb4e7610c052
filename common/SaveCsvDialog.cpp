// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/SaveCsvDialog.h"
#include "common/FileWriter.h"
#include "common/MessageBoxes.h"
#include <QDir>
#include <QFileInfo>

namespace {
const QString kCsvWritten = QStringLiteral("CSV ファイルに書き出しました。\n%1");
// Past this many numbered names the last one is suggested (the dialog then
// asks before it is replaced).
constexpr int kMaxNumbered = 999;

bool isTaken(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// "name.csv", else "name (2).csv", "name (3).csv", ...: the first that no
// file (nor link) in `folder` has.
QString freeName(const QString& folder, const QString& fileName)
{
    const QFileInfo name(fileName);
    QString candidate = fileName;
    for (int n = 2; n <= kMaxNumbered && isTaken(folder + u'/' + candidate); ++n)
        candidate = QStringLiteral("%1 (%2).%3").arg(name.completeBaseName()).arg(n).arg(name.suffix());
    return folder + u'/' + candidate;
}
} // namespace

QString SuggestedCsvPath(const QString& fileName)
{
    return freeName(QDir::homePath(), fileName);
}

QString SuggestedCsvPath(const QString& title, const QString& learnerName)
{
    const QString name = learnerName.isEmpty() ? title : FileNamePart(learnerName) + u'_' + title;
    return SuggestedCsvPath(name + QStringLiteral(".csv"));
}

void TellCsvWritten(const QString& path)
{
    ShowMessage(kCsvWritten.arg(QDir::toNativeSeparators(path)));
}
