#pragma once
// The records behind window handles. Top-level windows are SDL windows; dialogs and their controls
// are GTK widgets built from a dialog template. Records live until the process ends, so a stale
// handle is recognisable (destroyed) rather than dangling.

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

struct SDL_Window;
typedef struct _GtkWidget GtkWidget;
typedef struct _GtkBuilder GtkBuilder;

enum class WindowKind { Desktop, TopLevel, Dialog, Control };

struct DialogState {
    GtkBuilder* builder = nullptr; // owns the template's widgets
    DLGPROC procedure = nullptr;
    bool ended = false;           // EndDialog was called; the modal loop returns
    bool cancelled = false;       // IDCANCEL has reached the procedure
    INT_PTR result = 0;           // the value given to EndDialog
    std::map<int, HWND> controls; // control id → handle, made on first GetDlgItem
};

struct HWND__ {
    WindowKind kind = WindowKind::TopLevel;
    bool destroyed = false;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;
    std::wstring className;
    WNDPROC procedure = nullptr;   // top-level windows: the class's window procedure
    SDL_Window* sdl = nullptr;     // top-level windows
    GtkWidget* widget = nullptr;   // dialogs and controls
    int controlId = 0;             // controls
    DialogState* dialog = nullptr; // dialogs
};

namespace win32port {

// Every window of the process, and the desktop.
class WindowTable {
public:
    static WindowTable& instance();

    HWND desktop() { return &desktop_; }
    HWND add(HWND__* record);
    HWND fromSdlId(unsigned sdlWindowId) const;
    bool isLive(HWND window) const;
    std::vector<HWND> liveTopLevels() const;

    void hold(SDL_Window* window) { ++holds_[window]; }
    void release(SDL_Window* window);
    // Destroys the SDL window now, or once the last hold on it is released.
    void retire(SDL_Window* window);

private:
    HWND__ desktop_ = desktopRecord();

    static HWND__ desktopRecord() {
        HWND__ record;
        record.kind = WindowKind::Desktop;
        return record;
    }
    std::map<HWND, unsigned> live_;    // window → SDL window id (0 for GTK windows)
    std::map<SDL_Window*, int> holds_; // SDL windows held by devices
    std::set<SDL_Window*> retired_;    // destroyed as windows, waiting for their holds to end
};

// GTK is started on first use; false when it cannot open a display.
bool initGtk();

} // namespace win32port
