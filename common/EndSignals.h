// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QObject>

class QSocketNotifier;

// The signals that ask the program to end: SIGTERM (a logout, a shutdown),
// SIGHUP (the session or the terminal went away) and SIGINT (Ctrl+C in a
// terminal). The program ends on them as it does when its main window is
// closed, so that the answers of a set left open are saved on the way out.
//
// The handler itself only writes the signal's number into a pipe, which is
// safe at any moment; the pipe is read on the thread of the event loop,
// where Requested is emitted. One instance at a time; from its construction
// to its destruction the three signals no longer end the process at once.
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
    void ReadPipe();

    int FReadFd = -1;
    QSocketNotifier* FNotifier = nullptr;
    int FReceived = 0;
};

// A file-size limit (ulimit -f) makes a write beyond it fail with EFBIG,
// which the writers report like a full disk, instead of ending the program
// by SIGXFSZ in the middle of a write. The setting is inherited by every
// process the program starts.
void IgnoreFileSizeSignal();
