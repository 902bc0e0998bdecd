#!/usr/bin/env bash
# End-to-end run of the real program under Xvfb, driven with xdotool.
# Usage: show_e2e.sh VOSTRA SCENARIO OUTPUT_DIR
#   start      Start in a window with the music, see the show window, Escape ends it
#   exit       Exit in the dialog: no show window, exit code 0
#   close      Start, then the window's close button ends the show
#   nomusic    Start with "Music" on and no vostra.mp3: one message, no "Init error", exit code 0
#   nodisplay  no X display at all: one clear message, exit code 0
# The soundtrack is taken from beside VOSTRA, as the demo is run.
set -euo pipefail
vostra=$(realpath "$1")
scenario=$2
out=$(realpath -m "$3")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'kill ${app:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$work"' EXIT
cd "$work"
export SDL_AUDIODRIVER=dummy
if [ "$scenario" != nomusic ] && [ -f "$(dirname "$vostra")/vostra.mp3" ]; then
    cp "$(dirname "$vostra")/vostra.mp3" .
fi

fail() { echo "FAIL ($scenario): $*" >&2; exit 1; }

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

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>display.txt 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s display.txt ] && break; sleep 0.1; done
displaynum=$(tr -d '\n' <display.txt)
export DISPLAY=":$displaynum"
[ -n "$displaynum" ] || fail "Xvfb did not start"

"$vostra" >stdout.txt 2>stderr.txt &
app=$!

dialog=$(window_named Setup) || fail "no setup dialog"
sleep 1 # let the fade-in finish
import -window root "$out/$scenario-dialog.png"

if [ "$scenario" = exit ]; then
    xdotool windowfocus --sync "$dialog"
    xdotool key Escape
    wait $app || fail "exit code $?"
    app=
    xwininfo -root -tree | grep -q -F '"Vostra by Ostrelin"' && fail "a show window appeared"
    exit 0
fi

xdotool windowfocus --sync "$dialog"
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove $((X + 20)) $((Y + 48)) click 1 # "&Fullscreen" off: the show runs in a window
xdotool key Return                                 # Start
show=$(window_named "Vostra by Ostrelin") || fail "no show window"

if [ "$scenario" = nomusic ]; then
    box=$(window_named "Failed") || fail "no message"
    import -window root "$out/$scenario-message.png"
    xdotool windowfocus --sync "$box"
    xdotool key Return
    # A second message ("Init error") would keep the process waiting for its OK.
    for _ in $(seq 200); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
    kill -0 $app 2>/dev/null && fail "still running after the message: a second message is up"
    wait $app || { code=$?; cat stderr.txt >&2; fail "exit code $code"; }
    app=
    exit 0
fi
sleep 2
import -window root "$out/$scenario-show.png"
size=$(xwininfo -id "$show" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
echo "show window: $size"
[ "$size" = 1280x1024 ] || fail "show window is $size, not the chosen 1280x1024"

# Escape counts only once the start-up has finished, which a loaded machine can delay: press it
# every second until the show ends. A close request waits in the queue, so one is enough.
if [ "$scenario" = close ]; then
    /usr/bin/python3 "$here/close_window.py" "$show"
fi
for _ in $(seq 60); do
    kill -0 $app 2>/dev/null || break
    if [ "$scenario" = start ]; then
        xdotool windowfocus --sync "$show" 2>/dev/null || true
        xdotool key Escape
    fi
    sleep 1
done
if kill -0 $app 2>/dev/null; then
    # Where it hangs, for the log.
    gdb -p $app -batch -ex 'thread apply all bt 40' >&2 2>/dev/null || true
    cat stderr.txt >&2
    fail "still running a minute after the show should have ended"
fi
wait $app || { code=$?; cat stderr.txt >&2; fail "exit code $code"; }
app=
if grep -q . stderr.txt; then cat stderr.txt; fi
exit 0
