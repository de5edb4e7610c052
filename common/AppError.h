// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

// The one exception type of the program. Its message is shown as it stands
// by the general error report, so it is written for the user.
class AppError : public std::exception {
public:
    explicit AppError(QString message);
    const QString& message() const { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};
