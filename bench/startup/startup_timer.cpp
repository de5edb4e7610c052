// SPDX-License-Identifier: GPL-3.0-or-later
// Times program start-ups on an X display: starts a program, waits for the
// first top-level window whose title holds a given text to be mapped, and
// ends the program. Programs are timed in turn, run by run, so that both see
// the same machine load; one untimed warm-up run each fills the caches.
//
//   bench_startup RUNS TITLE1 DIR1 PROGRAM1 [TITLE2 DIR2 PROGRAM2 ...]
//
// Prints every program's median, minimum and maximum in milliseconds and the
// ratio of each median to the last program's median; then the same for the
// processor time (user and system) each start-up used up to its window,
// which a busy machine disturbs far less than the time on the clock.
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
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Program {
    std::string title;
    std::string dir;
    std::string path;
    std::vector<double> ms;
    std::vector<double> cpuMs;
};

struct Start {
    double ms = -1;
    double cpuMs = -1;
};

double cpuMillis(const rusage& use)
{
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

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

// Milliseconds from fork to the map of the program's window, and the
// processor time the program used until it was ended there; -1 on timeout.
Start timeOneStart(Display* dpy, const Program& p)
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
    rusage use{};
    wait4(pid, nullptr, 0, &use);
    XSelectInput(dpy, DefaultRootWindow(dpy), NoEventMask);
    XSync(dpy, True);
    return {ms, ms < 0 ? -1 : cpuMillis(use)};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The program's folder and name, which tell apart two builds of one program.
std::string shortName(const std::string& path)
{
    const size_t name = path.rfind('/');
    const size_t folder = name == std::string::npos || name == 0 ? std::string::npos : path.rfind('/', name - 1);
    return folder == std::string::npos ? path : path.substr(folder + 1);
}

void printTable(const std::vector<Program>& programs, std::vector<double> Program::*figures)
{
    const std::vector<double>& last = programs.back().*figures;
    const double base = last.empty() ? 0 : median(last);
    std::printf("%-36s %5s %9s %9s %9s %7s\n", "program", "runs", "median_ms", "min_ms", "max_ms", "ratio");
    for (const Program& p : programs) {
        const std::vector<double>& v = p.*figures;
        if (v.empty()) {
            std::printf("%-36s %5d %9s\n", shortName(p.path).c_str(), 0, "no window");
            continue;
        }
        const double m = median(v);
        std::printf("%-36s %5zu %9.1f %9.1f %9.1f %7.2f\n", shortName(p.path).c_str(), v.size(), m,
                    *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()),
                    base > 0 ? m / base : 0.0);
    }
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
        programs.push_back({argv[i], argv[i + 1], argv[i + 2], {}, {}});
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    for (Program& p : programs)
        if (timeOneStart(dpy, p).ms < 0)
            std::fprintf(stderr, "warning: no window titled '%s' from %s\n", p.title.c_str(), p.path.c_str());
    for (int r = 0; r < runs; ++r)
        for (Program& p : programs) {
            const Start start = timeOneStart(dpy, p);
            if (start.ms >= 0) {
                p.ms.push_back(start.ms);
                p.cpuMs.push_back(start.cpuMs);
            }
        }
    std::printf("time on the clock\n");
    printTable(programs, &Program::ms);
    std::printf("processor time\n");
    printTable(programs, &Program::cpuMs);
    XCloseDisplay(dpy);
    return 0;
}
