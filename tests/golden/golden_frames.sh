#!/usr/bin/env bash
# The golden frames of the show: renders the frames of beats.txt with the capture tool and compares
# them with the references in frames/. Pictures of the frames that fail (reference | new | difference)
# are left in OUTDIR/differences.
# Usage: golden_frames.sh CAPTURE FRAMEDIFF OUTDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
capture=$1 framediff=$2 out=$3
source "$here/golden_settings.sh"
rm -rf "$out"
mkdir -p "$out"
"$capture" frames "$out/frames" --beats "$(golden_beats)" --size "$golden_size" --fps "$golden_fps" \
    >"$out/capture.log" 2>&1 || { cat "$out/capture.log"; exit 1; }
exec "$framediff" "$here/frames" "$out/frames" --diff "$out/differences" \
    --mean "$golden_mean" --largest "$golden_largest" --ssim "$golden_ssim"
