// SPDX-License-Identifier: GPL-3.0-or-later
// The requests to end on Windows: the end of the session (a log-off, a
// shutdown) told to the program's windows, and a console's Ctrl+C, Ctrl+Break
// or closing.
#include "common/EndSignals.h"
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <csignal>
#include <windows.h>

namespace {

// The instance the console's handler tells; the handler runs on a thread of
// its own, so it only posts to the event loop.
QPointer<EndSignals> current;
// Set once the program's way out has run far enough to end (the instance
// is destroyed after the answers are saved, below the event loop).
HANDLE doneEvent = nullptr;

// How long the console's handler keeps the process for its way out: a
// closed console or a log-off ends it after 5 s in any case.
constexpr DWORD kConsoleGraceMs = 4500;

} // namespace

// WM_QUERYENDSESSION is answered at once, and never with a no: the
// session is never kept waiting. The request to end reaches the program
// then, while it still runs its event loop, so that its way out (the set's
// answers saved) runs before WM_ENDSESSION, after which Windows may end the
// process at any moment.
struct EndSignals::Watch : QAbstractNativeEventFilter {
    EndSignals* owner = nullptr;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_QUERYENDSESSION || (msg->message == WM_ENDSESSION && msg->wParam))
            QMetaObject::invokeMethod(owner, [o = owner] { o->Arrived(SIGTERM); }, Qt::QueuedConnection);
        return false; // Qt answers as it does: yes
    }

    static BOOL WINAPI onConsole(DWORD event)
    {
        const bool interrupt = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
        EndSignals* target = current.data();
        if (!target)
            return FALSE;
        QMetaObject::invokeMethod(target, [target, interrupt] { target->Arrived(interrupt ? SIGINT : SIGTERM); },
                                  Qt::QueuedConnection);
        // A closed console, a log-off or a shutdown ends the process when
        // the handler returns: it waits for the way out, a bounded time.
        if (!interrupt && doneEvent)
            WaitForSingleObject(doneEvent, kConsoleGraceMs);
        return TRUE;
    }
};

EndSignals::EndSignals(QObject* parent) : QObject(parent), FWatch(std::make_unique<Watch>())
{
    FWatch->owner = this;
    current = this;
    doneEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installNativeEventFilter(FWatch.get());
    SetConsoleCtrlHandler(Watch::onConsole, TRUE);
}

EndSignals::~EndSignals()
{
    SetConsoleCtrlHandler(Watch::onConsole, FALSE);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(FWatch.get());
    current = nullptr;
    if (doneEvent)
        SetEvent(doneEvent);
}

void IgnoreFileSizeSignal()
{
    // Windows has no file-size limit that ends a process.
}
