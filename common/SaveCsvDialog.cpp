#include "common/SaveCsvDialog.h"
#include "common/FileWriter.h"
#include "common/MessageBoxes.h"
#include <QDir>
#include <QFileDialog>

namespace {
const QString kCsvFilter = QStringLiteral("CSV ファイル (*.csv)");
const QString kCsvWritten = QStringLiteral("CSV ファイルに書き出しました。\n%1");
} // namespace

QString RunSaveCsvDialog(QWidget* parent, const QString& suggestedPath)
{
    return QFileDialog::getSaveFileName(parent, QString(), suggestedPath, kCsvFilter);
}

QString SuggestedCsvPath(const QString& fileName)
{
    return QDir::homePath() + u'/' + fileName;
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
