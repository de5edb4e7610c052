// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtTest>

#ifdef _WIN32
// Windows has no file-size limit of a process: a test of a write refused
// as on a full disk is skipped there.
#define REQUIRE_FILE_SIZE_LIMIT() QSKIP("needs a file-size limit (setrlimit RLIMIT_FSIZE, SIGXFSZ), which Windows has not")
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long) {}
};
#else
#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

#define REQUIRE_FILE_SIZE_LIMIT() \
    do {                          \
    } while (false)

// A file-size limit (ulimit -f) on this process for as long as it lives,
// with SIGXFSZ set aside as the program sets it: a write past the limit
// fails as on a full disk. The limit and the signal's action before are put
// back at its end, whatever the test did meanwhile.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long bytes)
    {
        if (::getrlimit(RLIMIT_FSIZE, &FOld) != 0)
            std::abort();
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = FOld;
        limit.rlim_cur = rlim_t(bytes);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            std::abort();
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = SIG_DFL;
};
#endif
