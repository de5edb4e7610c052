// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/FileError.h"
#include <cerrno>

namespace {

QString messageFor(FileProblem problem, const QString& path, const QString& reason)
{
    switch (problem) {
    case FileProblem::Missing:
        return QStringLiteral("ファイルが見つかりません: %1").arg(path);
    case FileProblem::NotWritable:
    case FileProblem::Exists:
        return QStringLiteral("ファイルに書き込めません（%1）: %2").arg(reason, path);
    case FileProblem::Busy:
        return QStringLiteral("ファイルはほかのほたる君が使用中です（%1）。しばらくしてからもう一度お試しください: %2")
            .arg(reason, path);
    case FileProblem::Link:
    case FileProblem::NotRegular:
    case FileProblem::TooLarge:
    case FileProblem::StuckLock:
        return QStringLiteral("ファイルを使用できません（%1）: %2").arg(reason, path);
    case FileProblem::NotReadable:
        break;
    }
    return QStringLiteral("ファイルを読み込めません（%1）: %2").arg(reason, path);
}

} // namespace

FileError::FileError(FileProblem problem, const QString& path, const QString& reason)
    : AppError(messageFor(problem, path, reason)), FProblem(problem), FPath(path), FReason(reason)
{
}

FileError TooLargeError(const QString& path, qint64 maxBytes)
{
    return FileError(FileProblem::TooLarge, path,
                     QStringLiteral("%1 MB を超えています").arg(maxBytes / (1024 * 1024)));
}

FileError NotRegularError(const QString& path, Platform::FileType type)
{
    QString reason = QStringLiteral("通常のファイルではありません");
    if (type == Platform::FileType::Folder)
        reason = QStringLiteral("フォルダです");
    else if (type == Platform::FileType::Pipe)
        reason = QStringLiteral("通常のファイルではなく、名前付きパイプです");
    else if (type == Platform::FileType::Device)
        reason = QStringLiteral("通常のファイルではなく、デバイスです");
    return FileError(FileProblem::NotRegular, path, reason);
}

QString ErrnoReason(int err)
{
    if (Platform::IsQuotaError(err))
        return QStringLiteral("ディスクの使用量の上限に達しています");
    if (Platform::IsNetworkError(err))
        return QStringLiteral("ネットワーク上のフォルダに接続できません");
    switch (err) {
    case ENOSPC:
        return QStringLiteral("ディスクの空きが足りません");
    case EFBIG:
        return QStringLiteral("ファイルの大きさの上限を超えます");
    case EROFS:
        return QStringLiteral("読み込み専用のディスクです");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセスする権限がありません");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("フォルダが見つかりません");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました");
    case EISDIR:
        return QStringLiteral("フォルダです");
    case ELOOP:
        return QStringLiteral("シンボリックリンクです");
    default:
        break;
    }
    return QStringLiteral("エラー %1: %2").arg(err).arg(Platform::ErrorText(err));
}

QString FileFailureText(const AppError& error, const QString& text)
{
    const auto* fileError = dynamic_cast<const FileError*>(&error);
    if (!fileError || fileError->problem() == FileProblem::Missing)
        return text;
    return text + u'\n' + fileError->message();
}
