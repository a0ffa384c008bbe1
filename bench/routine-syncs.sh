#!/usr/bin/env bash
# What the disk's syncs cost Moventa's whole-unit routines, side by side on
# the checkout's own disk (not a tmpfs, where a sync costs nothing):
#   - the exchange import (2000 layout) of the generated unit of 10,000 stand
#     groups into a new directory,
#   - one correction pass over a copy of that unit into its numbered copy,
# each as built and with every sync turned off (eatmydata, installed by
# scripts/setup.sh), in turns, RUNS times each (3 unless told).
#   bench/routine-syncs.sh [RUNS]
# Run by hand; no test runs it. Builds a Release tree in build/bench. The
# line at the end gives the ratio of the medians (as built / syncs off).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-3}"
BUILD="$ROOT/build/bench"
WORK="$BUILD/routine-syncs"
command -v eatmydata >/dev/null || { echo "routine-syncs: eatmydata is missing; run scripts/setup.sh" >&2; exit 1; }
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSX_BENCH=ON >/dev/null
cmake --build "$BUILD" --target sx_moventa_bench -j "${JOBS:-3}" >/dev/null
mkdir -p "$WORK"
if [ "$(findmnt -n -o FSTYPE -T "$WORK" 2>/dev/null)" = "tmpfs" ]; then
  echo "routine-syncs: $WORK lies on a tmpfs; the figures would say nothing" >&2
  exit 1
fi
FILTER='BM_MoventaExchange2000ToNew|BM_MoventaCorrectionPassCopy'
run() {  # run LABEL [eatmydata]: one run of both routines, lines "LABEL NAME MS"
  local label="$1"; shift
  TMPDIR="$WORK" SX_BENCH_STAND_GROUPS="${SX_BENCH_STAND_GROUPS:-10000}" \
    "$@" "$BUILD/bench/sx_moventa_bench" --benchmark_filter="$FILTER" --benchmark_repetitions=1 \
    --benchmark_format=csv 2>/dev/null |
    awk -F, -v label="$label" '/^"BM_Moventa/ { gsub(/"/, "", $1); printf "%s %s %.0f\n", label, $1, $3 }'
}
RESULTS="$WORK/results.txt"
: > "$RESULTS"
for i in $(seq "$RUNS"); do
  run "as-built" | tee -a "$RESULTS"
  run "syncs-off" eatmydata | tee -a "$RESULTS"
done
# The medians of each routine and the ratio.
median() {  # median LABEL NAME
  awk -v l="$1" -v n="$2" '$1 == l && $2 == n { print $3 }' "$RESULTS" | sort -n |
    awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
for name in $(awk '{ print $2 }' "$RESULTS" | sort -u); do
  built="$(median as-built "$name")"
  off="$(median syncs-off "$name")"
  awk -v n="$name" -v a="$built" -v o="$off" \
    'BEGIN { printf "%s: as built %d ms, syncs off %d ms, %.2f times\n", n, a, o, a / o }'
done
