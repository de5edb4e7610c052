// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <functional>

// The general error report. Every event handler runs its body in here: an
// error that no guard caught is shown in an error box with its own message,
// the handler is abandoned at that point, and the program goes on.
// Returns true when the body ran to its end.
bool Guarded(const std::function<void()>& body);

// Connects a signal to an event handler: the one way a window wires up its
// handlers, so that every one of them runs inside the general error report.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, const QObject* context,
                                       Handler handler)
{
    return QObject::connect(sender, signal, context, [handler] { Guarded(handler); });
}
