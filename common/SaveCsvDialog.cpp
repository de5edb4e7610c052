// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/SaveCsvDialog.h"
#include <QDir>
#include <QFileDialog>

QString RunSaveCsvDialog(QWidget* parent, const QString& suggestedPath)
{
    return QFileDialog::getSaveFileName(parent, QString(), suggestedPath, QStringLiteral("CSV ファイル (*.csv)"));
}

QString SuggestedCsvPath(const QString& fileName)
{
    return QDir::homePath() + u'/' + fileName;
}
