// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "classroom/ClassReading.h"
#include <atomic>
#include <thread>
#include <vector>

// Reads the class on worker threads, so that the window that waits for it
// stays usable, shows how far the reading is and can stop it. The workers
// read files and count; they never touch a widget. The window asks
// Done()/Finished() (from a timer) and takes the class once it is there.
class TClassLoader {
public:
    // Lists the folder on the calling thread (it needs the installation's
    // keys), then starts reading its learners on up to `threads` workers (0:
    // as many as the computer has cores, at most 4).
    TClassLoader(const QString& folder, TClassReadContext context, int threads = 0);
    // Stops the reading and waits for the workers.
    ~TClassLoader();
    TClassLoader(const TClassLoader&) = delete;
    TClassLoader& operator=(const TClassLoader&) = delete;

    int Total() const { return int(FList.Learners.size()); }
    int Done() const { return FDone.load(); }
    bool FolderMissing() const { return FList.Missing; }
    bool FolderUnreadable() const { return FList.Unreadable; }
    // Every worker has ended: all learners read, or the reading stopped.
    bool Finished() const { return FRunning.load() == 0; }
    // Asks the workers to stop after the learner each one is reading.
    void Stop() { FStop = true; }
    bool Stopped() const { return FStop.load(); }
    // Waits for the workers and gives the class (what was read before a stop).
    TClassSeiseki Take();

private:
    void Work();
    void Join();

    TClassFolder FList;
    TClassReadContext FContext;
    std::vector<TLearnerRead> FReads; // one slot per learner, each written by one worker
    std::atomic<int> FNext{0};
    std::atomic<int> FDone{0};
    std::atomic<int> FRunning{0};
    std::atomic<bool> FStop{false};
    std::vector<std::thread> FThreads;
};
