// SPDX-License-Identifier: GPL-3.0-or-later
// The standard dialogs of the real message boxes: Qt's file and print
// dialogs, in the windows' light colours.
#include "common/QtMessageBoxes.h"
#include "common/WindowLook.h"
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>

namespace {
const QString kCsvFilter = QStringLiteral("CSV ファイル (*.csv)");
} // namespace

QString QtMessageBoxes::saveCsvPath(QWidget* parent, const QString& suggestedPath)
{
    return QFileDialog::getSaveFileName(parent, QString(), suggestedPath, kCsvFilter);
}

// The name given beforehand need not exist, so the user can go to a folder
// and confirm.
QString QtMessageBoxes::browseFilePath(QWidget* parent, const QString& folder, const QString& filter,
                                       const QString& fileName)
{
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetLightLook(&dialog);
    dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

bool QtMessageBoxes::runPrintDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    SetLightLook(&dialog);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies
                      | QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
}

bool QtMessageBoxes::runPrinterSetup(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    SetLightLook(&dialog);
    return dialog.exec() == QDialog::Accepted;
}
