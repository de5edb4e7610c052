// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps sets in a seat's journal as a set's end does while the server
// cannot be reached, until it is killed.
//   journal_victim PATH FIRST ANSWERS
//       keeps sets FIRST, FIRST+1 … of ANSWERS answers each (ClientSet of
//       the user "victim") and prints "ack N" once set N is in the journal
#include "ClientSets.h"
#include "server/ServerJournal.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 4) {
        std::fprintf(stderr, "usage: journal_victim PATH FIRST ANSWERS\n");
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (int n = a[2].toInt();; ++n) {
        KeepSetInJournal(a[1], ClientSet(QStringLiteral("victim"), n, a[3].toInt()));
        std::printf("ack %d\n", n);
        std::fflush(stdout);
    }
}
