#!/usr/bin/env bash
# End-to-end run of the real program under Xvfb, driven with xdotool.
# Usage: show_e2e.sh VOSTRA SCENARIO OUTPUT_DIR [openbox]
#   start        Start in a window with the music, see the show window, Escape ends it
#   exit         Exit in the dialog: no show window, exit code 0
#   close        Start, then the window's close button during the start-up ends the program
#   closeshow    the same during the show
#                (both wait E2E_CLOSE_DELAY seconds first, 0 unless set: close_soak.sh sets it)
#   fullscreen   Start in full screen: the show window covers the screen; Escape ends it
#   startescape  Escape right after Start, during the fade-out, is ignored: the show still comes
#   nomusic      Start with "Music" on and no vostra.mp3: one message, no "Init error", exit code 0
#   badmusic     the same with a vostra.mp3 that is no MP3 at all
#   sigterm_message  SIGTERM while the message of nomusic is up dismisses it: exit code 0
#   short        a vostra.mp3 cut to its first 100 KB: the show still plays to its end, exit code 0
#   sigint_dialog, sigterm_loading, sigint_show, ... (sigint|sigterm)_(dialog|loading|show)
#                the signal in that phase ends the program as Escape or the close button would,
#                exit code 0, once the phase lets it (loading: when the start-up has finished)
#   nodisplay    no X display at all: one clear message, exit code 0
# With "openbox" the window manager runs, and focus, full screen and the close button go through it.
# The soundtrack is taken from beside VOSTRA, as the demo is run.
set -euo pipefail
vostra=$(realpath "$1")
scenario=$2
out=$(realpath -m "$3")
wm=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'kill ${app:-} ${manager:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
export SDL_AUDIODRIVER=dummy
if [ "$scenario" != nomusic ] && [ "$scenario" != sigterm_message ] && [ -f "$(dirname "$vostra")/vostra.mp3" ]; then
    cp "$(dirname "$vostra")/vostra.mp3" .
fi
name=$scenario${wm:+-$wm}

fail() { echo "FAIL ($name): $*" >&2; exit 1; }

# xdotool cannot read the UTF-8 titles SDL sets; xwininfo can.
window_named() {
    local id
    for _ in $(seq 600); do
        id=$(xwininfo -root -tree -int 2>/dev/null | grep -F "\"$1\":" | awk '{print $1}' | head -n 1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Under a window manager focus is asked of it, as a desktop does.
focus() {
    if [ -n "$wm" ]; then xdotool windowactivate --sync "$1"; else xdotool windowfocus --sync "$1"; fi
}

x11() { /usr/bin/python3 "$here/x11_client.py" "$@"; }

# Sends signal $1 to the program, noting when.
signal_program() {
    signalled=$(date +%s.%N)
    kill -s "$1" $app
}

# Says how long the program took to end after the signal.
report_signal() {
    awk -v s="$signalled" -v e="$(date +%s.%N)" -v what="SIG$signal, phase $phase" \
        'BEGIN { printf "%s: ended %.2f s after it\n", what, e - s }'
}

# Waits up to $1 seconds for the program to end; 0 when it has.
ended_within() {
    for _ in $(seq $(($1 * 10))); do
        kill -0 $app 2>/dev/null || return 0
        sleep 0.1
    done
    return 1
}

# Where it hangs, for the log, and what the screen shows.
hung() {
    import -window root "$out/$name-hung.png" 2>/dev/null || true
    gdb -p $app -batch -ex 'thread apply all bt 40' >&2 2>/dev/null || true
    cat stderr.txt >&2
    fail "$1"
}

finished() {
    wait $app || { code=$?; cat stderr.txt >&2; fail "exit code $code"; }
    app=
    if grep -q . stderr.txt; then cat stderr.txt; fi
    exit 0
}

if [ "$scenario" = nodisplay ]; then
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY "$vostra" >stdout.txt 2>stderr.txt
    code=$?
    set -e
    [ $code -eq 0 ] || fail "exit code $code"
    cat stderr.txt
    [ "$(grep -c -E 'Init error|Error!|not found' stderr.txt)" -eq 1 ] || fail "expected exactly one message"
    grep -q "Init error" stderr.txt || fail "expected Init error"
    exit 0
fi

case $scenario in
badmusic) head -c 65536 /dev/urandom >vostra.mp3 ;;
short)
    head -c 100000 vostra.mp3 >cut.mp3
    mv cut.mp3 vostra.mp3
    ;;
esac

# No reset: by default the server resets when its last client leaves, and the program connecting just
# then (while the script's xwininfo polls come and go) is refused, and SDL falls back to no display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>display.txt 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
displaynum=$(tr -d '\n' <display.txt)
export DISPLAY=":$displaynum"
[ -n "$displaynum" ] || fail "Xvfb did not start"
if [ -n "$wm" ]; then
    "$wm" >/dev/null 2>&1 &
    manager=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
fi

"$vostra" >stdout.txt 2>stderr.txt &
app=$!

dialog=$(window_named Setup) || hung "no setup dialog"
sleep 1 # let the fade-in finish
import -window root "$out/$name-dialog.png"

if [ "$scenario" = exit ]; then
    focus "$dialog"
    xdotool key Escape
    wait $app || fail "exit code $?"
    app=
    xwininfo -root -tree | grep -q -F '"Vostra by Ostrelin"' && fail "a show window appeared"
    exit 0
fi

if [[ $scenario =~ ^sig(int|term)_(dialog|loading|show)$ ]]; then
    signal=${BASH_REMATCH[1]^^}
    phase=${BASH_REMATCH[2]}
fi
if [ "${phase:-}" = dialog ]; then
    signal_program "$signal"
    ended_within 10 || hung "still running 10 s after SIG$signal in the dialog"
    report_signal
    xwininfo -root -tree | grep -q -F '"Vostra by Ostrelin"' && fail "a show window appeared"
    finished
fi

focus "$dialog"
if [ "$scenario" != fullscreen ]; then
    eval "$(xdotool getwindowgeometry --shell "$dialog")"
    xdotool mousemove $((X + 20)) $((Y + 48)) click 1 # "&Fullscreen" off: the show runs in a window
fi
xdotool key Return # Start
if [ "$scenario" = startescape ]; then
    xdotool key Escape
fi
show=$(window_named "Vostra by Ostrelin") || hung "no show window"

if [ "$scenario" = nomusic ] || [ "$scenario" = badmusic ] || [ "$scenario" = sigterm_message ]; then
    box=$(window_named "Failed") || fail "no message"
    import -window root "$out/$name-message.png"
    grep -q . stdout.txt && cat stdout.txt
    if [ "$scenario" = sigterm_message ]; then
        kill -s TERM $app
    else
        focus "$box"
        xdotool key Return
    fi
    # A second message ("Init error") would keep the process waiting for its OK.
    ended_within 20 || fail "still running after the message: a second message is up"
    finished
fi

# During the start-up the request waits in the queue until the message loop runs.
if [ "${phase:-}" = loading ]; then
    signal_program "$signal"
    ended_within 120 || hung "still running 2 minutes after SIG$signal during the start-up"
    report_signal
    finished
fi
if [ "$scenario" = close ]; then
    sleep "${E2E_CLOSE_DELAY:-0}"
    x11 close "$show"
    ended_within 120 || hung "still running 2 minutes after the close button during the start-up"
    finished
fi

# The program answers the window manager's ping only once its message loop runs: the show is on.
x11 ping "$show" 120 || hung "the show did not start within 2 minutes"
import -window root "$out/$name-show.png"
geometry=$(xwininfo -id "$show" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                                      /Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h "+" x "+" y}')
echo "show window: $geometry"
if [ "$scenario" = fullscreen ]; then
    [ "$geometry" = 1280x1024+0+0 ] || fail "show window is $geometry, not the whole 1280x1024 screen"
else
    [ "${geometry%%+*}" = 1280x1024 ] || fail "show window is $geometry, not the chosen 1280x1024"
fi

if [ "${phase:-}" = show ]; then
    signal_program "$signal"
    ended_within 10 || hung "still running 10 s after SIG$signal during the show"
    report_signal
    finished
fi
if [ "$scenario" = closeshow ]; then
    sleep "${E2E_CLOSE_DELAY:-0}"
    x11 close "$show"
    ended_within 10 || hung "still running 10 s after the close button during the show"
    finished
fi
if [ "$scenario" = short ]; then
    # 202.5 s of show at 128 beats per minute, no key pressed: the end beat ends it.
    ended_within 300 || hung "the show with a short soundtrack did not end by itself"
    finished
fi
focus "$show"
xdotool key Escape
ended_within 10 || hung "still running 10 s after Escape"
finished
