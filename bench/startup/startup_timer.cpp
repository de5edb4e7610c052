// SPDX-License-Identifier: GPL-3.0-or-later
// Times program start-ups on an X display: starts a program, waits for the
// first top-level window whose title holds a given text to be mapped, and
// ends the program. Programs are timed in turn, run by run, so that both see
// the same machine load; one untimed warm-up run each fills the caches.
//
//   bench_startup RUNS TITLE1 DIR1 PROGRAM1 [TITLE2 DIR2 PROGRAM2 ...]
//
// Prints every program's median, minimum and maximum in milliseconds and the
// ratio of each median to the last program's median.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Program {
    std::string title;
    std::string dir;
    std::string path;
    std::vector<double> ms;
};

std::string windowTitle(Display* dpy, Window w)
{
    const Atom netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(dpy, w, netWmName, 0, 1024, False, utf8, &type, &format, &n, &after, &data)
            == Success
        && data) {
        title.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
    }
    return title;
}

// Milliseconds from fork to the map of the program's window; -1 on timeout.
double timeOneStart(Display* dpy, const Program& p)
{
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, True);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(p.dir.c_str()) != 0)
            _exit(127);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execl(p.path.c_str(), p.path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double ms = -1;
    const int fd = ConnectionNumber(dpy);
    while (ms < 0) {
        if (!XPending(dpy)) {
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval tv{30, 0};
            if (select(fd + 1, &set, nullptr, nullptr, &tv) <= 0)
                break;
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type == MapNotify && windowTitle(dpy, ev.xmap.window).find(p.title) != std::string::npos)
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    XSelectInput(dpy, DefaultRootWindow(dpy), NoEventMask);
    XSync(dpy, True);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 5 || (argc - 2) % 3 != 0) {
        std::fprintf(stderr, "usage: %s RUNS TITLE DIR PROGRAM [TITLE DIR PROGRAM ...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Program> programs;
    for (int i = 2; i + 2 < argc; i += 3)
        programs.push_back({argv[i], argv[i + 1], argv[i + 2], {}});
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    for (Program& p : programs)
        if (timeOneStart(dpy, p) < 0)
            std::fprintf(stderr, "warning: no window titled '%s' from %s\n", p.title.c_str(), p.path.c_str());
    for (int r = 0; r < runs; ++r)
        for (Program& p : programs) {
            const double ms = timeOneStart(dpy, p);
            if (ms >= 0)
                p.ms.push_back(ms);
        }
    const double base = programs.back().ms.empty() ? 0 : median(programs.back().ms);
    std::printf("%-28s %5s %9s %9s %9s %7s\n", "program", "runs", "median_ms", "min_ms", "max_ms", "ratio");
    for (const Program& p : programs) {
        if (p.ms.empty()) {
            std::printf("%-28s %5d %9s\n", p.path.substr(p.path.rfind('/') + 1).c_str(), 0, "no window");
            continue;
        }
        const double m = median(p.ms);
        std::printf("%-28s %5zu %9.1f %9.1f %9.1f %7.2f\n", p.path.substr(p.path.rfind('/') + 1).c_str(),
                    p.ms.size(), m, *std::min_element(p.ms.begin(), p.ms.end()),
                    *std::max_element(p.ms.begin(), p.ms.end()), base > 0 ? m / base : 0.0);
    }
    XCloseDisplay(dpy);
    return 0;
}
