// Linked only while the users library is not part of the build: the window
// tests put in their own loader and deleter, so these are never called.
#include "common/AppError.h"
#include "users/UnitCode.h"

QString LoadSeiseki(const QString&)
{
    throw AppError(QStringLiteral("no user file operations in this build"));
}

void DeleteSeiseki(const QString&)
{
    throw AppError(QStringLiteral("no user file operations in this build"));
}
