#include "common/SaveCsvDialog.h"
#include <QFileDialog>

QString RunSaveCsvDialog(QWidget* parent, const QString& suggestedPath)
{
    return QFileDialog::getSaveFileName(parent, QString(), suggestedPath, QStringLiteral("CSV ファイル (*.csv)"));
}
