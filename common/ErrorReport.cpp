// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/ErrorReport.h"
#include "common/AppError.h"
#include "common/MessageBoxes.h"
#include <exception>

bool Guarded(const std::function<void()>& body)
{
    try {
        body();
        return true;
    } catch (const AppError& e) {
        ShowError(e.message());
    } catch (const std::bad_alloc&) {
        ShowError(QStringLiteral("メモリが不足しています"));
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("予期しないエラーが発生しました"));
    }
    return false;
}
