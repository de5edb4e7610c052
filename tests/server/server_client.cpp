// SPDX-License-Identifier: GPL-3.0-or-later
// One seat saving sets to the school server, as the load and kill tests
// start several at once. The password comes in HOTARU_TEST_PASSWORD.
//   server_client sets HOST PORT DATABASE USER JOURNAL FIRST COUNT ANSWERS
//       logs on, prints "ready", waits for a line on its input, then saves
//       sets FIRST … FIRST+COUNT-1 of ANSWERS answers each as fast as it
//       can, printing "ack N" for a set the server took and "kept N" for
//       one the journal kept; "done" at the end
//   server_client loop HOST PORT DATABASE USER JOURNAL FIRST 0 ANSWERS
//       the same from FIRST on, without waiting, until it is killed
// Set N of user U is made the same way every time (its ids from U and N):
// its record's date and its answers' level are "sN".
#include "ClientSets.h"
#include "server/ServerStore.h"
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 10) {
        std::fprintf(stderr, "usage: server_client sets|loop HOST PORT DATABASE USER JOURNAL FIRST COUNT ANSWERS\n");
        return 2;
    }
    TServerSettings server;
    server.Host = a[2];
    server.Port = a[3].toInt();
    server.Database = a[4];
    server.TlsMode = QStringLiteral("disable");
    const QString user = a[5];
    TServerStore store(server, a[6], QStringLiteral("client"));
    const TStoreReply<TLogonInfo> logon = store.LogOn(user, qEnvironmentVariable("HOTARU_TEST_PASSWORD"));
    if (!logon.ok()) {
        std::fprintf(stderr, "logon: %s\n", qPrintable(logon.Reason));
        return 1;
    }
    const bool loop = a[1] == u"loop";
    const int first = a[7].toInt(), count = a[8].toInt(), answers = a[9].toInt();
    std::printf("ready\n");
    std::fflush(stdout);
    if (!loop) {
        std::string line;
        std::getline(std::cin, line);
    }
    for (int n = first; loop || n < first + count; ++n) {
        const TStoreReply<TSaveOutcome> r = store.SaveSet(ClientSet(user, n, answers));
        if (r.ok() && r.Value == TSaveOutcome::Sent) {
            std::printf("ack %d\n", n);
        } else {
            std::printf("kept %d %s\n", n, qPrintable(r.Reason));
        }
        std::fflush(stdout);
    }
    std::printf("done\n");
    return 0;
}
