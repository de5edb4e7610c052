#pragma once
#include <QByteArray>
#include <QString>
#include <exception>

// The one exception type of the program. Its message is shown as it stands
// by the general error report, so it is written for the user.
class AppError : public std::exception {
public:
    explicit AppError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
