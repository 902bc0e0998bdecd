/*
 * Runs a modal dialog as a nested GTK loop: DialogBoxParamW builds the window, sends
 * WM_INITDIALOG, then turns the loop until EndDialog sets the ended flag in the shared
 * DialogState. Clicks, keys, the close button and termination signals all reach the dialog
 * procedure through one function, command. Control handles are made on demand by GetDlgItem and
 * cached, while the widgets behind them belong to the builder. After the loop, the records are
 * marked destroyed before their widgets go, so late signals and stale handles find a dead record
 * instead of a freed widget.
 */
#include "icon.h"
#include "termination.h"
#include "timers.h"
#include "window_record.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <string>

// A dialog template is a GtkBuilder document stored as an RT_DIALOG resource. Its top-level window has
// the object id "dialog"; every control carries its numeric control id as its object id. Buttons and
// check boxes report clicks as WM_COMMAND (id, BN_CLICKED); Enter presses the default button IDOK,
// Escape and the close button arrive as IDCANCEL, as in a Windows dialog, and not at all while the
// IDCANCEL button is disabled. Ctrl-C and SIGTERM press it too, once; while it is disabled the request
// waits for the program's next window.

namespace {

// Tearing down the widgets can still emit signals; the destroyed check keeps them from the
// procedure.
void command(HWND dialog, int id, HWND control) {
    if (dialog->destroyed)
        return;
    // Set before the procedure runs, so a termination request that arrives while it is closing is
    // dropped by onTermination.
    if (id == IDCANCEL)
        dialog->dialog->cancelled = true;
    dialog->dialog->procedure(dialog, WM_COMMAND, MAKELONG(WORD(id), BN_CLICKED),
                              reinterpret_cast<LPARAM>(control));
}

void onClicked(GtkButton* button, gpointer data) {
    auto* dialog = static_cast<HWND>(data);
    // connectButtons connects only names that are wholly numeric, so atoi has a number to read.
    const int id = std::atoi(gtk_buildable_get_name(GTK_BUILDABLE(button)));
    command(dialog, id, GetDlgItem(dialog, id));
}

// A control the template lacks counts as disabled. The flag read is the widget's own, not that of
// its parents.
bool controlEnabled(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr && gtk_widget_get_sensitive(control->widget);
}

void cancel(HWND dialog) {
    if (controlEnabled(dialog, IDCANCEL))
        command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
}

// This runs before the window hands the key to its focused widget, so Enter presses IDOK even when
// another button has the focus. Escape is consumed even if IDCANCEL is disabled; Enter with IDOK
// disabled goes on to GTK.
gboolean onKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* dialog = static_cast<HWND>(data);
    if (event->keyval == GDK_KEY_Escape) {
        cancel(dialog);
        return TRUE;
    }
    if ((event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter) &&
        controlEnabled(dialog, IDOK)) {
        command(dialog, IDOK, GetDlgItem(dialog, IDOK));
        return TRUE;
    }
    return FALSE;
}

gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    cancel(static_cast<HWND>(data));
    // TRUE stops GTK from destroying the window itself; that is left to DialogBoxParamW after its
    // loop.
    return TRUE;
}

gboolean onTermination(gint, GIOCondition, gpointer data) {
    auto* dialog = static_cast<HWND>(data);
    // The watch fires for as long as the pipe holds a byte. Without draining, a request waiting on
    // a disabled IDCANCEL would keep the loop spinning.
    win32port::drainTerminationWakeups();
    if (dialog->dialog->cancelled)
        win32port::takeTermination(); // already ending; a second cancel would reverse the fade
    else if (controlEnabled(dialog, IDCANCEL) && win32port::takeTermination())
        cancel(dialog);
    return G_SOURCE_CONTINUE;
}

// "12" passes; "12a" and "dialog" fail because strtol stops before the end. The empty name needs
// its own test, as there the stop is already the end.
bool isControlId(const char* name) {
    if (name == nullptr || *name == '\0')
        return false;
    char* end = nullptr;
    std::strtol(name, &end, 10);
    return *end == '\0';
}

void connectButtons(GtkBuilder* builder, HWND dialog) {
    GSList* objects = gtk_builder_get_objects(builder);
    for (GSList* item = objects; item != nullptr; item = item->next) {
        if (GTK_IS_BUTTON(item->data) && isControlId(gtk_buildable_get_name(GTK_BUILDABLE(item->data))))
            g_signal_connect(item->data, "clicked", G_CALLBACK(onClicked), dialog);
    }
    // Frees the list alone; the objects in it stay the builder's.
    g_slist_free(objects);
}

GtkBuilder* loadTemplate(HINSTANCE instance, LPCWSTR templateName) {
    HRSRC found = FindResourceW(instance, templateName, RT_DIALOG);
    if (found == nullptr)
        return nullptr;
    const auto* text = static_cast<const char*>(LockResource(LoadResource(instance, found)));
    GtkBuilder* builder = gtk_builder_new();
    // The length is passed, so the resource needs no terminating zero.
    if (gtk_builder_add_from_string(builder, text, SizeofResource(instance, found), nullptr) == 0 ||
        !GTK_IS_WINDOW(gtk_builder_get_object(builder, "dialog"))) {
        g_object_unref(builder);
        return nullptr;
    }
    return builder;
}

HWND makeDialog(GtkBuilder* builder, DLGPROC procedure, HINSTANCE instance) {
    auto* record = new HWND__{};
    record->kind = WindowKind::Dialog;
    record->widget = GTK_WIDGET(gtk_builder_get_object(builder, "dialog"));
    record->dialog = new DialogState{};
    record->dialog->builder = builder;
    record->dialog->procedure = procedure;
    if (GdkPixbuf* icon = win32port::iconPixbuf(LoadIconW(instance, MAKEINTRESOURCEW(126)))) {
        gtk_window_set_icon(GTK_WINDOW(record->widget), icon);
        g_object_unref(icon);
    }
    return win32port::WindowTable::instance().add(record);
}

} // namespace

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND, DLGPROC procedure, LPARAM param) {
    if (procedure == nullptr || !win32port::initGtk())
        return -1;
    GtkBuilder* builder = loadTemplate(instance, templateName);
    if (builder == nullptr)
        return -1;
    HWND dialog = makeDialog(builder, procedure, instance);
    connectButtons(builder, dialog);
    g_signal_connect(dialog->widget, "key-press-event", G_CALLBACK(onKey), dialog);
    g_signal_connect(dialog->widget, "delete-event", G_CALLBACK(onDelete), dialog);
    // Sent before the window is shown, so the procedure can fill in the controls unseen. If it
    // calls EndDialog here, the loop below never turns.
    procedure(dialog, WM_INITDIALOG, 0, param);
    gtk_widget_show_all(dialog->widget);
    const guint termination = win32port::addTerminationWatch(onTermination, dialog);
    while (!dialog->dialog->ended)
        gtk_main_iteration_do(TRUE);
    if (termination != 0)
        g_source_remove(termination);
    win32port::killTimers(dialog);
    for (auto& [id, control] : dialog->dialog->controls)
        control->destroyed = true;
    dialog->destroyed = true;
    gtk_widget_destroy(dialog->widget);
    g_object_unref(builder);
    // Lets GTK finish taking the window off the screen before the caller goes on.
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    return dialog->dialog->result;
}

// Only records the result; the window stays until the running callback returns to the loop in
// DialogBoxParamW.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    if (!IsWindow(dialog) || dialog->kind != WindowKind::Dialog)
        return FALSE;
    dialog->dialog->ended = true;
    dialog->dialog->result = result;
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    if (!IsWindow(dialog) || dialog->kind != WindowKind::Dialog)
        return nullptr;
    auto& controls = dialog->dialog->controls;
    if (const auto found = controls.find(id); found != controls.end())
        return found->second;
    // Object ids must be plain decimal: 7 looks up "7", not "07".
    GObject* object = gtk_builder_get_object(dialog->dialog->builder, std::to_string(id).c_str());
    if (!GTK_IS_WIDGET(object))
        return nullptr;
    auto* record = new HWND__{};
    record->kind = WindowKind::Control;
    record->widget = GTK_WIDGET(object);
    record->parent = dialog;
    record->controlId = id;
    controls[id] = win32port::WindowTable::instance().add(record);
    return controls[id];
}

LONG GetWindowLongW(HWND window, int index) {
    if (!IsWindow(window))
        return 0;
    if (index == GWL_EXSTYLE)
        return static_cast<LONG>(window->exStyle);
    if (index == GWL_STYLE)
        return static_cast<LONG>(window->style);
    return 0;
}

// Changes the record alone, not the window on screen. A result of 0 can be the previous value or a
// failure.
LONG SetWindowLongW(HWND window, int index, LONG value) {
    if (!IsWindow(window))
        return 0;
    DWORD* field = index == GWL_EXSTYLE ? &window->exStyle : index == GWL_STYLE ? &window->style : nullptr;
    if (field == nullptr)
        return 0;
    const auto previous = static_cast<LONG>(*field);
    *field = static_cast<DWORD>(value);
    return previous;
}

// Layered alpha becomes the toplevel's opacity; it shows only where a compositor runs.
BOOL SetLayeredWindowAttributes(HWND window, COLORREF, BYTE alpha, DWORD flags) {
    // WS_EX_LAYERED must have been set through SetWindowLongW first. Alpha 255 gives opacity 1.0,
    // 128 about 0.5.
    if (!IsWindow(window) || window->widget == nullptr || (window->exStyle & WS_EX_LAYERED) == 0)
        return FALSE;
    if ((flags & LWA_ALPHA) != 0)
        gtk_widget_set_opacity(window->widget, alpha / 255.0);
    return TRUE;
}
