#include "key_codes.h"
#include "termination.h"
#include "window_record.h"

#include <win32_sdl.h>

#include <SDL.h>

#include <deque>

// The thread's message queue: messages posted by the program come first, then what SDL reports is
// translated into window messages. WM_QUIT is a flag, returned once the queue holds nothing else.
// Ctrl-C and SIGTERM close every window as its close button would, or quit where there is none.

namespace {

struct MessageQueue {
    std::deque<MSG> posted;
    bool quitPending = false;
    int quitCode = 0;
};

MessageQueue& queue() {
    static MessageQueue threadQueue;
    return threadQueue;
}

// The time is stamped when the message is queued, not when it is retrieved, and the cursor
// position is left at 0, 0.
void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    queue().posted.push_back(MSG{window, message, wParam, lParam, GetTickCount(), {0, 0}});
}

// Bit 30 of a key message's lParam: the key was already down (auto-repeat).
LPARAM keyFlags(const SDL_KeyboardEvent& key) {
    return key.repeat != 0 ? LPARAM(1) << 30 : 1;
}

void translate(const SDL_Event& event) {
    const win32port::WindowTable& windows = win32port::WindowTable::instance();
    switch (event.type) {
    case SDL_WINDOWEVENT:
        // An event whose SDL id finds no window is dropped, as are window events other than these
        // four.
        if (HWND window = windows.fromSdlId(event.window.windowID)) {
            if (event.window.event == SDL_WINDOWEVENT_CLOSE)
                post(window, WM_CLOSE, 0, 0);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                post(window, WM_SETFOCUS, 0, 0);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                post(window, WM_KILLFOCUS, 0, 0);
            else if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                post(window, WM_PAINT, 0, 0);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (HWND window = windows.fromSdlId(event.key.windowID)) {
            const UINT key = win32port::virtualKey(event.key.keysym.sym);
            // A key that maps to virtual key 0 posts nothing.
            if (key != 0)
                post(window, event.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP, key, keyFlags(event.key));
        }
        break;
    case SDL_MOUSEMOTION:
        // x goes in the low word and y in the high word: a move to (300, 200) gives 200 * 65536 +
        // 300 = 13107500.
        if (HWND window = windows.fromSdlId(event.motion.windowID))
            post(window, WM_MOUSEMOVE, 0, LPARAM(MAKELONG(WORD(event.motion.x), WORD(event.motion.y))));
        break;
    default:
        break; // SDL_QUIT follows the last window's close event, which has already been posted
    }
}

void pumpSdl() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0)
        translate(event);
}

void closeForTermination() {
    const std::vector<HWND> windows = win32port::WindowTable::instance().liveTopLevels();
    for (HWND window : windows)
        post(window, WM_CLOSE, 0, 0);
    if (windows.empty())
        PostQuitMessage(0);
}

bool matches(const MSG& message, HWND window, UINT filterMin, UINT filterMax) {
    // A null window accepts messages for every window and those posted to none.
    if (window != nullptr && message.hwnd != window)
        return false;
    // Two zeros mean no filter; otherwise both ends of the range are included.
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message.message >= filterMin && message.message <= filterMax;
}

} // namespace

BOOL PeekMessageW(MSG* message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (message == nullptr)
        return FALSE;
    if (win32port::takeTermination())
        closeForTermination();
    MessageQueue& q = queue();
    if (q.posted.empty())
        pumpSdl();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!matches(*it, window, filterMin, filterMax))
            continue;
        *message = *it;
        if ((removeFlags & PM_REMOVE) != 0)
            q.posted.erase(it);
        return TRUE;
    }
    if (q.quitPending && window == nullptr) {
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), {0, 0}};
        if ((removeFlags & PM_REMOVE) != 0)
            q.quitPending = false;
        return TRUE;
    }
    return FALSE;
}

// Character messages are not used by this program; key messages pass through unchanged.
BOOL TranslateMessage(const MSG* message) {
    return message != nullptr && message->message == WM_KEYDOWN;
}

LRESULT DispatchMessageW(const MSG* message) {
    // IsWindow must come before the read of kind: it rejects null and destroyed handles, so
    // messages still queued for a destroyed window end here with 0.
    if (message == nullptr || !IsWindow(message->hwnd) || message->hwnd->kind != WindowKind::TopLevel)
        return 0;
    return message->hwnd->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted; such a message is found only by a peek with a null window, and
    // DispatchMessageW does not deliver it.
    if (window != nullptr && !IsWindow(window))
        return FALSE;
    post(window, message, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    queue().quitPending = true;
    queue().quitCode = exitCode;
}
