// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/OffThread.h"
#include "common/AppEvents.h"
#include "common/FileLock.h"
#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <exception>
#include <thread>

namespace {

// A lock waited for on the worker is told on the window thread.
void installWaitNotice()
{
    static const bool installed = [] {
        FileLock::SetWaitNotice([](const QString& holder) {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [holder] { emit AppEvents().SavingWaits(holder); },
                                          Qt::QueuedConnection);
        });
        return true;
    }();
    (void)installed;
}

} // namespace

void WaitOffWindowThread(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    installWaitNotice();
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(app, [] {}, Qt::QueuedConnection); // wakes the loop below
    });
    // Not a nested event loop: one the program's end has told to quit would
    // return at once. Events come as they would; the user's wait.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    worker.join();
    emit AppEvents().SavingWaits(QString());
    if (failure)
        std::rethrow_exception(failure);
}
