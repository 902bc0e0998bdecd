#!/usr/bin/env bash
# The close button at random moments on a loaded machine, many times: a soak run by hand, not part of
# the suite. Half the runs close during the start-up, half during the show, each after a random delay;
# a run that has not ended a while after the close counts as hung (its stacks go to OUT/hung-N.log).
# Usage: close_soak.sh VOSTRA OUT [RUNS=200] [PARALLEL=6] [LOAD=8]
#   LOAD busy loops run beside the PARALLEL programs for the whole soak.
set -uo pipefail
vostra=$(realpath "$1")
out=$(realpath -m "$2")
runs=${3:-200}
parallel=${4:-6}
load=${5:-8}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"
busy=()
trap 'kill "${busy[@]}" 2>/dev/null' EXIT
for _ in $(seq "$load"); do
    sh -c 'while :; do :; done' &
    busy+=($!)
done

one_run() {
    local run=$1 scenario delay started code
    if [ $((run % 2)) -eq 1 ]; then scenario=close; else scenario=closeshow; fi
    delay=$(awk -v seed="$run$RANDOM" 'BEGIN { srand(seed); printf "%.2f", rand() * 4 }')
    started=$(date +%s.%N)
    E2E_CLOSE_DELAY=$delay LP_NUM_THREADS=4 "$here/show_e2e.sh" "$vostra" "$scenario" "$out/screens" \
        >"$out/run-$run.log" 2>&1
    code=$?
    if grep -q "FAIL (.*): still running" "$out/run-$run.log"; then
        mv "$out/run-$run.log" "$out/hung-$run.log"
        echo "$run $scenario $delay hung"
    elif [ $code -ne 0 ]; then
        echo "$run $scenario $delay failed: $(grep -m1 FAIL "$out/run-$run.log")"
    else
        echo "$run $scenario $delay ok $(awk -v s="$started" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }')s"
        rm -f "$out/run-$run.log"
    fi
}
export -f one_run
export vostra out here

seq "$runs" | xargs -P "$parallel" -I{} bash -c 'one_run {}' | tee "$out/results.txt"
echo "runs: $runs, parallel: $parallel, busy loops: $load"
for scenario in close closeshow; do
    echo "$scenario: $(grep -c " $scenario .* ok" "$out/results.txt") ended," \
        "$(grep -c " $scenario .* hung" "$out/results.txt") hung," \
        "$(grep -c " $scenario .* failed" "$out/results.txt") failed otherwise"
done
