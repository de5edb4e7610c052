// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QWidget;

// The save-file dialog for a CSV file, starting at `suggestedPath`: the
// path chosen, or empty when it was cancelled. Windows hold it as a
// replaceable function, so that tests never open it.
QString RunSaveCsvDialog(QWidget* parent, const QString& suggestedPath);

// Where the save-file dialog starts for a file of the given name: the
// user's home folder.
QString SuggestedCsvPath(const QString& fileName);
