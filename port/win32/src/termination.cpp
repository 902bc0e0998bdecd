#include "termination.h"

#include <SDL.h>
#include <glib-unix.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace win32port {

namespace {

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

std::atomic<bool> pending{false};
int wakeup[2] = {-1, -1}; // a pipe: the handler writes a byte into [1], loops watch [0]

void onTerminationSignal(int) {
    const int savedErrno = errno;
    pending.store(true);
    const char byte = 1;
    // A full pipe already wakes its reader; the byte may be dropped.
    [[maybe_unused]] const ssize_t written = write(wakeup[1], &byte, 1);
    errno = savedErrno;
}

bool install() {
    if (pipe2(wakeup, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    // SDL would otherwise turn the signals into an SDL_QUIT that only its own event loop sees.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    return true;
}

} // namespace

void watchTerminationSignals() {
    static const bool installed = install();
    (void)installed;
}

void drainTerminationWakeups() {
    char bytes[64];
    while (wakeup[0] >= 0 && read(wakeup[0], bytes, sizeof bytes) > 0) {
    }
}

guint addTerminationWatch(gboolean (*handler)(gint, GIOCondition, gpointer), gpointer data) {
    return wakeup[0] >= 0 ? g_unix_fd_add(wakeup[0], G_IO_IN, handler, data) : 0;
}

bool takeTermination() {
    drainTerminationWakeups();
    return pending.exchange(false);
}

} // namespace win32port
