#include "termination.h"
#include "utf8.h"
#include "window_record.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <string>

// A modal GTK message dialog; where no display can be opened the message goes to standard error
// instead, so it is never lost. Ctrl-C and SIGTERM dismiss it as its OK button would.

namespace {

GtkMessageType messageType(UINT type) {
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return GTK_MESSAGE_ERROR;
    case MB_ICONWARNING:
        return GTK_MESSAGE_WARNING;
    default:
        return GTK_MESSAGE_OTHER;
    }
}

gboolean onTermination(gint, GIOCondition, gpointer box) {
    if (win32port::takeTermination())
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    return G_SOURCE_CONTINUE;
}

} // namespace

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
    // A null caption is shown as "Error", the system's default.
    const std::string title = caption != nullptr ? win32port::toUtf8(caption) : "Error";
    const std::string body = win32port::toUtf8(text);
    if (!win32port::initGtk()) {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
        return IDOK;
    }
    GtkWidget* box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, messageType(type), GTK_BUTTONS_OK,
                                            "%s", body.c_str());
    gtk_window_set_title(GTK_WINDOW(box), title.c_str());
    gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
    const guint termination = win32port::addTerminationWatch(onTermination, box);
    gtk_dialog_run(GTK_DIALOG(box));
    if (termination != 0)
        g_source_remove(termination);
    gtk_widget_destroy(box);
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    return IDOK;
}
