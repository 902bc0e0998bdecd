/*
 * Starts GTK at most once and remembers the outcome, so after a failure GdiFlush does nothing but
 * still reports TRUE.
 */
#include "termination.h"
#include "window_record.h"

#include <gtk/gtk.h>

namespace win32port {

bool initGtk() {
    watchTerminationSignals();
    static const bool started = gtk_init_check(nullptr, nullptr) != FALSE;
    return started;
}

} // namespace win32port

BOOL GdiFlush() {
    if (win32port::initGtk())
        gdk_display_flush(gdk_display_get_default());
    return TRUE;
}
