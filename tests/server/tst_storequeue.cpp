// SPDX-License-Identifier: GPL-3.0-or-later
// The store never holds the window thread: called on it, a store call
// refuses at once; through the queue it runs on a thread of its own and
// the answer comes back on the window thread, which meanwhile goes on
// taking events even while the server does not answer at all.
#include "ServerFixture.h"
#include "StoreCases.h"
#include "server/ServerTexts.h"
#include "store/StoreQueue.h"
#include <QGuiApplication>
#include <QTimer>
#include <QtTest>

class TstStoreQueue : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        HOTARU_START_SERVER(FFixture);
    }
    void cleanupTestCase() { FFixture.Stop(); }

    void refusedOnTheWindowThread()
    {
        QVERIFY(qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
        auto store = FFixture.NewStore();
        const TStoreReply<TLogonInfo> r = store->CreateUser(UniqueName(QStringLiteral("w")), RandomPassword());
        QCOMPARE(r.Outcome, TStoreOutcome::Failed);
        QCOMPARE(r.Reason, ServerText::OnWindowThread);
        QCOMPARE(store->UserExists(QStringLiteral("x")).Reason, ServerText::OnWindowThread);
    }

    void answersComeBackOnTheWindowThread()
    {
        const TStoreTimeouts quick{2000, 4000};
        auto store = FFixture.NewStore(QStringLiteral("seat-1"), quick);
        TServerStore* server = store.get();
        TStoreQueue queue(std::move(store));
        const QString user = UniqueName(QStringLiteral("q"));
        const QString password = RandomPassword();

        QObject window;
        std::vector<TStoreOutcome> outcomes;
        std::vector<bool> onWindowThread;
        std::vector<TSaveOutcome> saves;
        queue.Call<TStoreReply<TLogonInfo>>(
            [=](TStore& s) { return s.CreateUser(user, password); }, &window,
            [&](const TStoreReply<TLogonInfo>& r) {
                outcomes.push_back(r.Outcome);
                onWindowThread.push_back(QThread::currentThread() == window.thread());
            });
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), size_t(1), 20000);
        QCOMPARE(outcomes[0], TStoreOutcome::Done);

        // The server stops answering: the window thread keeps its events
        // coming while the save waits out its time limit.
        FFixture.Cluster().Freeze();
        int ticks = 0;
        int ticksBeforeAnswer = -1;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        const TStoreSet set = MakeStoreSet(QStringLiteral("5"), 5);
        queue.Call<TStoreReply<TSaveOutcome>>(
            [set](TStore& s) { return s.SaveSet(set); }, &window,
            [&](const TStoreReply<TSaveOutcome>& r) {
                ticksBeforeAnswer = ticks;
                saves.push_back(r.Value);
                onWindowThread.push_back(QThread::currentThread() == window.thread());
            });
        QTRY_COMPARE_WITH_TIMEOUT(saves.size(), size_t(1), 30000);
        FFixture.Cluster().Thaw();
        QCOMPARE(saves[0], TSaveOutcome::Kept);
        QVERIFY2(ticksBeforeAnswer > 0, "the window thread took no event while the store waited");
        QCOMPARE(onWindowThread, (std::vector<bool>{true, true}));
        QVERIFY(QFileInfo::exists(server->JournalPath()));
    }

    // An answer whose window went away meanwhile is not handed to it.
    void noAnswerToAWindowThatWent()
    {
        TStoreQueue queue(FFixture.NewStore());
        bool called = false;
        auto window = std::make_unique<QObject>();
        queue.Call<TStoreReply<bool>>([](TStore& s) { return s.UserExists(QStringLiteral("x")); }, window.get(),
                                      [&](const TStoreReply<bool>&) { called = true; });
        window.reset();
        bool later = false;
        QObject other;
        queue.Call<TStoreReply<bool>>([](TStore& s) { return s.UserExists(QStringLiteral("x")); }, &other,
                                      [&](const TStoreReply<bool>&) { later = true; });
        QTRY_VERIFY_WITH_TIMEOUT(later, 20000);
        QVERIFY(!called);
    }

private:
    TServerFixture FFixture;
};

QTEST_MAIN(TstStoreQueue)
#include "tst_storequeue.moc"
