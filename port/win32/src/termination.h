#pragma once
// Ctrl-C (SIGINT) and SIGTERM are the process's request to end. The handler only records the request
// and wakes a waiting loop; the dialog and the message queue each turn it into the close their window
// would get, when they can act on it. A request nobody can act on yet stays pending.

#include <glib.h>

namespace win32port {

// Installs the handlers for SIGINT and SIGTERM, once per process, in place of SDL's.
void watchTerminationSignals();

// Empties the wakeup pipe; the request itself stays pending.
void drainTerminationWakeups();

// Calls handler from GLib's loop whenever the wakeup descriptor is readable; the source id, 0 if none.
guint addTerminationWatch(gboolean (*handler)(gint fd, GIOCondition condition, gpointer data), gpointer data);

// Takes the pending request: true once for any number of signals before it.
bool takeTermination();

} // namespace win32port
