#!/usr/bin/env bash
# What the disk's syncs cost the whole-unit routines, side by side on the
# checkout's own disk (not a tmpfs, where a sync costs nothing):
#   - Moventa's exchange import (2000 layout) of the generated unit of 10,000
#     stand groups into a new directory, and one correction pass over a copy
#     of that unit into its numbered copy (each one save of the whole unit),
#   - the unit saved division by division as a routine saves it (Ordimar's
#     copy of all data saves so, routine:1) and without one (routine:0):
#     BM_SaveUnit, with its syncs per division,
#   - the plain reference of the same bytes: each division's share of the
#     unit's table files appended to one log with one fdatasync, then each
#     file written whole and synced once (BM_SavePlainReference),
# each as built and with every sync turned off (eatmydata, installed by
# scripts/setup.sh), in turns, RUNS times each (3 unless told).
#   bench/routine-syncs.sh [RUNS]
#   BASE=DIR bench/routine-syncs.sh [RUNS]
# With BASE, another checkout (the code before a change) is built the same
# way in DIR/build/bench and run in turn with this one: its figures are
# "before", this checkout's "after", taken in one run.
# Run by hand; no test runs it. Builds a Release tree in build/bench. The
# lines at the end give the medians, the syncs per division, the bytes the
# save hands to the system's writes (the bench process's wchar over the
# timed part, where the bench gives it) and the ratio of the medians (as
# built / syncs off), then, for each run, the routine as built against the
# plain reference as built, the routine with syncs off against the same
# two (the plain reference and the division by division save) with syncs
# off, and the bytes the routine writes against the plain reference's.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-3}"
WORK="$ROOT/build/bench/routine-syncs"
command -v eatmydata >/dev/null || { echo "routine-syncs: eatmydata is missing; run scripts/setup.sh" >&2; exit 1; }
TREES=("this=$ROOT")
[ -n "${BASE:-}" ] && TREES=("before=$(cd "$BASE" && pwd)" "after=$ROOT")
for tree in "${TREES[@]}"; do
  dir="${tree#*=}"
  cmake -S "$dir" -B "$dir/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSX_BENCH=ON >/dev/null
  cmake --build "$dir/build/bench" --target sx_moventa_bench sx_store_paradox_bench -j "${JOBS:-3}" >/dev/null
done
mkdir -p "$WORK"
if [ "$(findmnt -n -o FSTYPE -T "$WORK" 2>/dev/null)" = "tmpfs" ]; then
  echo "routine-syncs: $WORK lies on a tmpfs; the figures would say nothing" >&2
  exit 1
fi
# One bench's lines "LABEL NAME MS SYNCS_PER_DIVISION WRITTEN_MB" (- where it
# gives none).
bench() {  # bench LABEL BINARY FILTER [eatmydata]
  local label="$1" binary="$2" filter="$3"; shift 3
  TMPDIR="$WORK" SX_BENCH_STAND_GROUPS="${SX_BENCH_STAND_GROUPS:-10000}" \
    "$@" "$binary" --benchmark_filter="$filter" --benchmark_repetitions=1 --benchmark_format=csv 2>/dev/null |
    awk -F, -v label="$label" '
      /^name,/ {
        for (i = 1; i <= NF; i++) {
          if ($i == "\"syncs_per_division\"" || $i == "syncs_per_division") s = i
          if ($i == "\"written_mb\"" || $i == "written_mb") w = i
        }
      }
      /^"BM_/ { gsub(/"/, "", $1); printf "%s %s %.0f %s %s\n", label, $1, $3, (s && $s != "" ? $s : "-"), (w && $w != "" ? $w : "-") }'
}
run() {  # run TREE DIR MODE [eatmydata]
  local tree="$1" dir="$2" mode="$3"; shift 3
  bench "$tree:$mode" "$dir/build/bench/bench/sx_moventa_bench" 'BM_MoventaExchange2000ToNew|BM_MoventaCorrectionPassCopy' "$@"
  # One process each: the CSV report wants the same counters in every row,
  # and the plain reference counts others (a tree without it gives no line).
  bench "$tree:$mode" "$dir/build/bench/bench/sx_store_paradox_bench" 'BM_SaveUnit/' "$@"
  bench "$tree:$mode" "$dir/build/bench/bench/sx_store_paradox_bench" 'BM_SavePlainReference' "$@" || true
}
RESULTS="$WORK/results.txt"
: > "$RESULTS"
for i in $(seq "$RUNS"); do
  for tree in "${TREES[@]}"; do
    run "${tree%%=*}" "${tree#*=}" as-built | tee -a "$RESULTS"
    run "${tree%%=*}" "${tree#*=}" syncs-off eatmydata | tee -a "$RESULTS"
  done
done
# The medians of each routine and the ratio.
median() {  # median LABEL NAME COLUMN
  awk -v l="$1" -v n="$2" -v c="$3" '$1 == l && $2 == n && $c != "-" { print $c }' "$RESULTS" | sort -g |
    awk '{ v[NR] = $1 } END { print (NR ? v[int((NR + 1) / 2)] : "-") }'
}
for tree in "${TREES[@]}"; do
  t="${tree%%=*}"
  for name in $(awk '{ print $2 }' "$RESULTS" | sort -u); do
    built="$(median "$t:as-built" "$name" 3)"
    off="$(median "$t:syncs-off" "$name" 3)"
    syncs="$(median "$t:as-built" "$name" 4)"
    written="$(median "$t:as-built" "$name" 5)"
    awk -v t="$t" -v n="$name" -v a="$built" -v o="$off" -v s="$syncs" -v w="$written" \
      'BEGIN { printf "%s %s: as built %d ms, syncs off %d ms, %.2f times%s%s\n", t, n, a, o, a / o,
               (s == "-" ? "" : sprintf(", %.1f syncs per division", s)),
               (w == "-" ? "" : sprintf(", %.1f MB written", w)) }'
  done
done
# The targets, run by run (each pair taken in the same run): the routine as
# built over the plain reference as built, the routine with syncs off over
# the plain reference and over the division by division save with syncs
# off, and the bytes the routine writes over those the reference writes.
for tree in "${TREES[@]}"; do
  t="${tree%%=*}"
  awk -v t="$t" '
    $2 ~ /^BM_SaveUnit\/routine:1/ { r[$1, ++nr[$1]] = $3; rw[$1, nr[$1]] = $5 }
    $2 ~ /^BM_SaveUnit\/routine:0/ { d[$1, ++nd[$1]] = $3 }
    $2 ~ /^BM_SavePlainReference/ { p[$1, ++np[$1]] = $3; pw[$1, np[$1]] = $5 }
    function ratio(a, b) { return (b + 0 ? a / b : 0) }
    END {
      b = t ":as-built"; o = t ":syncs-off"
      for (i = 1; i <= nr[b]; i++)
        printf "%s run %d: routine as built %d ms, plain reference %d ms, %.2f times; routine syncs off %d ms, plain reference syncs off %d ms, %.2f times, division by division syncs off %d ms, %.2f times; routine %s MB written, plain reference %s MB, %.2f times\n",
          t, i, r[b, i], p[b, i], ratio(r[b, i], p[b, i]),
          r[o, i], p[o, i], ratio(r[o, i], p[o, i]), d[o, i], ratio(r[o, i], d[o, i]),
          rw[b, i], pw[b, i], ratio(rw[b, i], pw[b, i])
    }' "$RESULTS"
done
