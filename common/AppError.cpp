// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/AppError.h"

AppError::AppError(QString message)
    : FMessage(std::move(message)), FUtf8(FMessage.toUtf8())
{
}
