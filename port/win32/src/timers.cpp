/*
 * Runs window timers as GLib timeout sources, with a map from window and id to the active timer.
 * SetTimer creates the source and the map entry together, fire looks the entry up at each tick,
 * and KillTimer removes both. Ticks arrive only while a GLib main loop is running; they do not
 * pass through the message queue.
 */
#include "timers.h"
#include "window_record.h"

#include <glib.h>

#include <map>
#include <utility>

namespace {

// Windows raises any shorter period to this minimum, so a "1 ms" timer really ticks at 10 ms.
constexpr UINT minimumPeriodMilliseconds = 10;

struct Timer {
    HWND window;
    UINT_PTR id;
    TIMERPROC procedure;
    guint source;
};

std::map<std::pair<HWND, UINT_PTR>, Timer>& timers() {
    static std::map<std::pair<HWND, UINT_PTR>, Timer> active;
    return active;
}

gboolean fire(gpointer data) {
    const auto key = *static_cast<std::pair<HWND, UINT_PTR>*>(data);
    const auto found = timers().find(key);
    if (found == timers().end())
        return G_SOURCE_REMOVE;
    // A copy, because the callback may kill or set this same timer again, which erases or replaces
    // the map entry.
    const Timer timer = found->second;
    // A timer procedure takes precedence; without one, a dialog's procedure receives WM_TIMER. For
    // other windows the tick has no effect.
    if (timer.procedure != nullptr)
        timer.procedure(timer.window, WM_TIMER, timer.id, GetTickCount());
    else if (timer.window->kind == WindowKind::Dialog && timer.window->dialog != nullptr)
        timer.window->dialog->procedure(timer.window, WM_TIMER, timer.id, 0);
    return G_SOURCE_CONTINUE;
}

void freeKey(gpointer data) {
    delete static_cast<std::pair<HWND, UINT_PTR>*>(data);
}

} // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT milliseconds, TIMERPROC procedure) {
    if (window == nullptr || !IsWindow(window))
        return 0;
    // Setting an existing timer replaces it; otherwise the old source would go on ticking with no
    // entry to stop it by.
    KillTimer(window, id);
    const UINT period = milliseconds < minimumPeriodMilliseconds ? minimumPeriodMilliseconds : milliseconds;
    auto* key = new std::pair<HWND, UINT_PTR>(window, id);
    // The source owns key from here on, and GLib calls freeKey when the source is destroyed.
    const guint source = g_timeout_add_full(G_PRIORITY_DEFAULT, period, fire, key, freeKey);
    timers()[*key] = Timer{window, id, procedure, source};
    return id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    const auto found = timers().find({window, id});
    if (found == timers().end())
        return FALSE;
    // Read before the erase, which invalidates found.
    const guint source = found->second.source;
    timers().erase(found);
    g_source_remove(source);
    return TRUE;
}

namespace win32port {

void killTimers(HWND window) {
    for (auto it = timers().begin(); it != timers().end();) {
        // The iterator steps on first, since KillTimer erases the current entry; other map
        // iterators stay valid.
        const auto current = it++;
        if (current->first.first == window)
            KillTimer(window, current->first.second);
    }
}

} // namespace win32port
