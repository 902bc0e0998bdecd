"""Requests to a window that a desktop would make, for the end-to-end scripts.

Usage: x11_client.py close WINDOW_ID
           Asks the window to close as its close button does. Under a window manager the request goes
           to the manager (_NET_CLOSE_WINDOW), which asks the window; without one it is sent straight
           to the window (WM_DELETE_WINDOW).
       x11_client.py ping WINDOW_ID SECONDS
           Waits until the program answers the window manager's ping (_NET_WM_PING), which it does
           only while its message loop runs; exits 1 if it has not answered within SECONDS.
Every request is confirmed by the server before the script exits: a client that only flushes and
exits can lose its last request.
"""
import select
import sys
import time

from Xlib import X, display, protocol


def window_manager_running(screen) -> bool:
    check = screen.intern_atom("_NET_SUPPORTING_WM_CHECK")
    return screen.screen().root.get_full_property(check, X.AnyPropertyType) is not None


def close(screen, window) -> int:
    root = screen.screen().root
    if window_manager_running(screen):
        request = screen.intern_atom("_NET_CLOSE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=request, data=(32, [X.CurrentTime, 2, 0, 0, 0]))
        root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    else:
        protocols = screen.intern_atom("WM_PROTOCOLS")
        delete = screen.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
    screen.sync()
    return 0


def answered(screen, ping) -> bool:
    while screen.pending_events():
        event = screen.next_event()
        if event.type == X.ClientMessage and event.data[1][0] == ping:
            return True
    return False


def wait_for_ping_answer(screen, window, seconds: float) -> int:
    root = screen.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    protocols = screen.intern_atom("WM_PROTOCOLS")
    ping = screen.intern_atom("_NET_WM_PING")
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        event = protocol.event.ClientMessage(window=window, client_type=protocols, data=(32, [ping, X.CurrentTime, window.id, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        screen.sync()
        if select.select([screen.fileno()], [], [], 0.5)[0] and answered(screen, ping):
            return 0
    return 1


def main() -> int:
    screen = display.Display()
    window = screen.create_resource_object("window", int(sys.argv[2]))
    if sys.argv[1] == "close":
        return close(screen, window)
    if sys.argv[1] == "ping":
        return wait_for_ping_answer(screen, window, float(sys.argv[3]))
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
