// Start-up time of a program until its first window is viewable (mapped on
// the X display), measured from outside: the program is started as a child
// process, the root window is watched for the first map of a window, and the
// program is ended (with every process of its group: `startup-time -- strace
// -f -o log program` or `-- perf record -g program` profiles the start up to
// the first window).  Prints each run and the median in ms.
//   startup-time [--runs N] -- program [arguments]
// Needs an X display (bench/startup.sh starts Xvfb).
#include <xcb/xcb.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double runOnce(xcb_connection_t* x, char** command)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // A group of its own, so that a program started under a tracer or a
        // profiler (strace, perf record) ends together with the tool.
        setpgid(0, 0);
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    setpgid(child, child);
    double elapsed = -1;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (elapsed < 0) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && elapsed < 0)
                elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::free(event);
        }
        if (elapsed >= 0)
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "the program ended before showing a window\n");
            return -1;
        }
        if (std::chrono::duration<double>(Clock::now() - start).count() > 30) {
            std::fprintf(stderr, "no window within 30 s\n");
            break;
        }
        poll(&fd, 1, 50);
    }
    kill(-child, SIGTERM);
    waitpid(child, nullptr, 0);
    // Drop the events of the program's windows going away.
    usleep(50000);
    while (xcb_generic_event_t* event = xcb_poll_for_event(x))
        std::free(event);
    return elapsed;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 10;
    int i = 1;
    for (; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--") == 0) {
            ++i;
            break;
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: %s [--runs N] -- program [arguments]\n", argv[0]);
        return 2;
    }
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double ms = runOnce(x, argv + i);
        if (ms < 0)
            return 1;
        std::printf("run %d: %.1f ms\n", run + 1, ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.1f ms, fastest %.1f ms (%d runs) for %s\n", times[times.size() / 2], times.front(), runs, argv[i]);
    xcb_disconnect(x);
    return 0;
}
