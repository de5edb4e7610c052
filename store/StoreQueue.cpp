// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/StoreQueue.h"

TStoreQueue::TStoreQueue(std::unique_ptr<TStore> store)
    : FStore(std::move(store)), FWorker(std::make_unique<QObject>()), FReceiver(std::make_unique<QObject>())
{
    FThread.setObjectName(QStringLiteral("hotaru-store"));
    FWorker->moveToThread(&FThread);
    FThread.start();
}

TStoreQueue::~TStoreQueue()
{
    FThread.quit();
    FThread.wait();
    // The thread has ended by now, so deleting the worker cannot race a call; calls still queued
    // for it go too.
    FWorker.reset();
}
