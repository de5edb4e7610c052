// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "store/Store.h"
#include <QObject>
#include <QPointer>
#include <QThread>
#include <functional>
#include <memory>

// Runs a store's calls one after another on a thread of their own and
// hands each answer back on the thread that made the queue (the window
// thread), so that a window never waits for the network: it asks, goes on
// taking input, and is told. Each call is bounded by the store's own time
// limits.
//
//   queue.Call<TStoreReply<TSaveOutcome>>([set](TStore& s) { return s.SaveSet(set); },
//       window, [](const TStoreReply<TSaveOutcome>& r) { … });
class TStoreQueue {
public:
    explicit TStoreQueue(std::unique_ptr<TStore> store);
    // Waits for the call that runs (no longer than its time limit) and
    // drops those that wait; their answers are not handed back.
    ~TStoreQueue();
    TStoreQueue(const TStoreQueue&) = delete;
    TStoreQueue& operator=(const TStoreQueue&) = delete;

    // Runs `call` on the store's thread; `done` gets its answer on the
    // queue's thread, unless `context` is gone by then.
    template <class R>
    void Call(std::function<R(TStore&)> call, QObject* context, std::function<void(const R&)> done)
    {
        QPointer<QObject> guard(context);
        QPointer<QObject> receiver(FReceiver.get());
        TStore* store = FStore.get();
        QMetaObject::invokeMethod(
            FWorker.get(),
            [store, call = std::move(call), done = std::move(done), guard, receiver] {
                R answer = call(*store);
                if (receiver)
                    QMetaObject::invokeMethod(
                        receiver.data(),
                        [done, guard, answer] {
                            if (guard)
                                done(answer);
                        },
                        Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

private:
    std::unique_ptr<TStore> FStore;
    QThread FThread;
    std::unique_ptr<QObject> FWorker;   // lives on FThread
    std::unique_ptr<QObject> FReceiver; // lives on the queue's thread
};
