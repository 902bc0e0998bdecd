/*
 * Translates Win32 control messages into GTK calls and passes messages for windows and dialogs to
 * their procedures. SendMessageW is the hub: it picks the route from the record's kind and, for a
 * control, from the widget's GTK type. The dialog helpers find the control by id through
 * GetDlgItem and then go through SendMessageW.
 */
#include "utf8.h"
#include "window_record.h"

#include <gtk/gtk.h>

#include <string>

// Messages to the controls of a dialog: combo boxes (GtkComboBoxText) and buttons and check boxes
// (GtkToggleButton). Messages sent to a top-level window go straight to its window procedure.

namespace {

int itemCount(GtkComboBox* combo) {
    return gtk_tree_model_iter_n_children(gtk_combo_box_get_model(combo), nullptr);
}

LRESULT comboMessage(GtkComboBoxText* combo, UINT message, WPARAM wParam, LPARAM lParam) {
    GtkComboBox* box = GTK_COMBO_BOX(combo);
    // Read before the message changes the list, so after an insertion or append at the end it is
    // the new item's index.
    const int count = itemCount(box);
    switch (message) {
    case CB_INSERTSTRING: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (lParam == 0 || index > count)
            return CB_ERR;
        // A negative index appends. With 3 items, -1 and 3 both insert at 3, while 4 was refused
        // above.
        const int at = index < 0 ? count : index;
        gtk_combo_box_text_insert_text(combo, at,
                                       win32port::toUtf8(reinterpret_cast<LPCWSTR>(lParam)).c_str());
        return at;
    }
    case CB_ADDSTRING:
        if (lParam == 0)
            return CB_ERR;
        gtk_combo_box_text_append_text(combo, win32port::toUtf8(reinterpret_cast<LPCWSTR>(lParam)).c_str());
        return count;
    case CB_GETCOUNT:
        return count;
    case CB_RESETCONTENT:
        gtk_combo_box_text_remove_all(combo);
        return 0;
    case CB_GETCURSEL: {
        const int active = gtk_combo_box_get_active(box);
        // GTK reports -1 when nothing is selected.
        return active < 0 ? CB_ERR : active;
    }
    case CB_SETCURSEL: {
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        // An index outside the list clears the selection and returns CB_ERR, so -1 is the way to
        // deselect and its CB_ERR is expected.
        gtk_combo_box_set_active(box, index >= 0 && index < count ? index : -1);
        return index >= 0 && index < count ? index : CB_ERR;
    }
    default:
        return 0;
    }
}

// Serves check boxes too, which are toggle buttons in GTK. Messages other than the two handled
// here return 0.
LRESULT buttonMessage(GtkToggleButton* button, UINT message, WPARAM wParam) {
    if (message == BM_GETCHECK)
        return gtk_toggle_button_get_active(button) ? BST_CHECKED : BST_UNCHECKED;
    if (message == BM_SETCHECK)
        gtk_toggle_button_set_active(button, wParam == BST_CHECKED);
    return 0;
}

} // namespace

// Runs the receiver before returning, without using the queue. An invalid window, a control of
// another widget type and an unhandled message all give 0, so 0 alone does not prove that anything
// happened.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window))
        return 0;
    if (window->kind == WindowKind::TopLevel)
        return window->procedure(window, message, wParam, lParam);
    if (window->kind == WindowKind::Dialog)
        return window->dialog->procedure(window, message, wParam, lParam);
    if (window->kind != WindowKind::Control)
        return 0;
    if (GTK_IS_COMBO_BOX_TEXT(window->widget))
        return comboMessage(GTK_COMBO_BOX_TEXT(window->widget), message, wParam, lParam);
    if (GTK_IS_TOGGLE_BUTTON(window->widget))
        return buttonMessage(GTK_TOGGLE_BUTTON(window->widget), message, wParam);
    return 0;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SendMessageW(control, message, wParam, lParam) : 0;
}

// Tests the widget type itself because SendMessageW's 0 could not tell the caller that a plain
// button or a combo box had ignored the message.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr || !GTK_IS_TOGGLE_BUTTON(control->widget))
        return FALSE;
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

// A missing control gives 0, the same as BST_UNCHECKED.
UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL EnableWindow(HWND window, BOOL enable) {
    if (!IsWindow(window) || window->widget == nullptr)
        return FALSE;
    // Read before the change, because the caller gets the earlier state. This is the widget's own
    // flag; a disabled parent does not count.
    const bool wasDisabled = !gtk_widget_get_sensitive(window->widget);
    gtk_widget_set_sensitive(window->widget, enable != FALSE);
    return wasDisabled;
}
