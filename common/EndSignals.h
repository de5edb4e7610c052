// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>
#include <memory>

// What asks the program to end from outside: on a POSIX system the signals
// SIGTERM (a logout, a shutdown), SIGHUP (the session or the terminal went
// away) and SIGINT (Ctrl+C in a terminal); on Windows the end of the
// session (a log-off, a shutdown) and a console's Ctrl+C or closing, told
// as SIGTERM and SIGINT. The program ends on them as it does when its main
// window is closed, so that the answers of a set left open are saved on the
// way out.
//
// Requested is emitted on the thread of the event loop; the system's own
// handler does nothing that is unsafe at any moment, and never keeps the
// session waiting. One instance at a time; from its construction to its
// destruction those requests no longer end the process at once.
class EndSignals : public QObject {
    Q_OBJECT

public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // The first signal that arrived and has been read, or 0.
    int Received() const { return FReceived; }

signals:
    // A signal arrived (emitted for each one, the first and any later).
    void Requested(int signal);

private:
    // How the system tells: one kind on each system.
    struct Watch;

    void Arrived(int signal);

    std::unique_ptr<Watch> FWatch;
    int FReceived = 0;
};

// A file-size limit (ulimit -f) makes a write beyond it fail with EFBIG,
// which the writers report like a full disk, instead of ending the program
// by SIGXFSZ in the middle of a write. The setting is inherited by every
// process the program starts. Windows has no such limit.
void IgnoreFileSizeSignal();
