#!/usr/bin/env bash
# End-to-end run of the real program under Xvfb, driven with xdotool.
# Usage: show_e2e.sh VOSTRA SCENARIO OUTPUT_DIR
#   start   Start in a window, see the show window, Escape ends it
#   exit    Exit in the dialog: no show window, exit code 0
#   close   Start, then the window's close button ends the show
#   nodisplay  no X display at all: one clear message, exit code 0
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

fail() { echo "FAIL ($scenario): $*" >&2; exit 1; }

if [ "$scenario" = nodisplay ]; then
    set +e
    env -u DISPLAY -u WAYLAND_DISPLAY "$vostra" >stdout.txt 2>stderr.txt
    code=$?
    set -e
    [ $code -eq 0 ] || fail "exit code $code"
    cat stderr.txt
    [ "$(grep -c . stderr.txt)" -eq 1 ] || fail "expected exactly one message"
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

dialog=$(xdotool search --sync --limit 1 --name '^Setup$')
sleep 1 # let the fade-in finish
import -window root "$out/$scenario-dialog.png"

if [ "$scenario" = exit ]; then
    xdotool windowfocus --sync "$dialog"
    xdotool key Escape
    wait $app || fail "exit code $?"
    app=
    xdotool search --name '^Vostra by Ostrelin$' >/dev/null 2>&1 && fail "a show window appeared"
    exit 0
fi

xdotool windowfocus --sync "$dialog"
xdotool key alt+f   # "&Fullscreen" off: the show runs in a window
xdotool key Return  # Start
show=$(timeout 20 xdotool search --sync --limit 1 --name '^Vostra by Ostrelin$') || fail "no show window"
sleep 2
import -window root "$out/$scenario-show.png"
geometry=$(xdotool getwindowgeometry "$show" | sed -n 's/.*Geometry: //p')
echo "show window geometry: $geometry"

if [ "$scenario" = start ]; then
    xdotool windowfocus --sync "$show"
    xdotool key Escape
else
    /usr/bin/python3 "$here/close_window.py" "$show"
fi
for _ in $(seq 100); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
kill -0 $app 2>/dev/null && fail "still running after the show should have ended"
wait $app || fail "exit code $?"
app=
if grep -q . stderr.txt; then cat stderr.txt; fi
exit 0
