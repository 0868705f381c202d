#!/usr/bin/env bash
# The real program on a virtual X server, run on made Data folders (bench_makedata): the time
# from its start to its main window shown (mapped), and the processor time it takes while idle
# with the window shown, read from /proc/PID/stat (all threads) over a quiet stretch.
# Usage, from the repository root after a build:
#   scripts/with-sound-server bench/idle.sh [plans...]      (default: 0 10000)
# ZV_IDLE_SECONDS (default 60) sets the idle stretch, ZV_STARTS (default 5) the starts timed,
# ZV_BUILD (default build) the build folder;
# with ZV_PERF=DIR the idle stretch is also recorded by `perf record` into DIR/idle-PLANS.data,
# to see where the time goes (`perf report -i ... --no-children`).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ZV_IDLE_SECONDS:-60}
build=${ZV_BUILD:-build}
starts=${ZV_STARTS:-5}
plan_counts=("$@")
[ ${#plan_counts[@]} -gt 0 ] || plan_counts=(0 10000)
title="zivevediza V16.02.10"
hz=$(getconf CLK_TCK)

work=$(mktemp -d "${TMPDIR:-/tmp}/zv-idle.XXXXXX")
xpid=""
ppid_=""
cleanup() {
    [ -n "$ppid_" ] && kill "$ppid_" 2>/dev/null && wait "$ppid_" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# Nanoseconds on a processor, summed over the threads: finer than the ticks.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d", n }'; }
# Starts the program and waits for its window; sets `took` to the milliseconds it took.
start_program() {
    local t0
    t0=$(now_ms)
    "$build"/zivevediza --data-dir "$1" >"$work/out.log" 2>&1 &
    ppid_=$!
    until xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; do
        kill -0 "$ppid_" 2>/dev/null || { cat "$work/out.log" >&2; exit 1; }
        sleep 0.002
    done
    took=$(( $(now_ms) - t0 ))
}
stop_program() { kill "$ppid_" 2>/dev/null; wait "$ppid_" 2>/dev/null || true; ppid_=""; }

for plans in "${plan_counts[@]}"; do
    data="$work/data-$plans"
    "$build"/bench/bench_makedata "$data" "$plans"
    times=()
    for _ in $(seq "$starts"); do
        start_program "$data"
        times+=("$took")
        stop_program
        sleep 0.5
    done
    sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
    echo "$plans plans: start to window shown (ms, sorted over $starts starts): $sorted"

    start_program "$data"
    sleep 5 # past the start-up work
    a=$(cpu_ticks "$ppid_")
    an=$(cpu_ns "$ppid_")
    if [ -n "${ZV_PERF:-}" ]; then
        perf record -q -F 2999 --call-graph ${ZV_PERF_GRAPH:-fp} -o "$ZV_PERF/idle-$plans.data" -p "$ppid_" -- sleep "$seconds" 2>/dev/null
    else
        sleep "$seconds"
    fi
    b=$(cpu_ticks "$ppid_")
    bn=$(cpu_ns "$ppid_")
    awk -v t=$((b - a)) -v ns=$((bn - an)) -v hz="$hz" -v s="$seconds" -v p="$plans" 'BEGIN {
        printf "%s plans: idle %d ticks in %d s = %.2f %% of a core (scheduler: %.3f %%)\n",
               p, t, s, 100 * t / hz / s, 100 * ns / 1e9 / s }'
    stop_program
done
