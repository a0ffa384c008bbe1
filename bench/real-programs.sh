#!/usr/bin/env bash
# The real programs' whole-unit routines beside the benches of the same
# routines, on the generated unit of 10,000 stand groups (SX_BENCH_STAND_GROUPS
# for another size):
#   - Moventa's "Z IS KVR 98 do SILVAREXU 98" (the unit's exchange files into
#     a new 1998 directory) against sx_moventa_bench's BM_MoventaExchangeTo98,
#   - Moventa's "Z silvarexu 98 do IS KVR 98 ..." (the unit's exchange files
#     written anew) against BM_MoventaExport98,
#   - Folimark's "HK dle LČR", "Všechna data" into a PDF against
#     sx_book_print_bench's BM_PrintAllDivisionsFromTheDialog, in pages per
#     second,
# each program driven through its windows by sx_real_programs (its dialogs
# answered by a script), with its status box shown and moving: the line
# gives what a 100 ms sample of the box saw and the longest time the program
# let no window message run.
#   bench/real-programs.sh [RUNS]
#   BASE=DIR bench/real-programs.sh [RUNS]
#   ROUTINES="import export" bench/real-programs.sh [RUNS]   only those routines
# The programs run on a display: an Xvfb of their own when it is installed
# (apt-get install xvfb) and DISPLAY is not set, else QT_QPA_PLATFORM=offscreen;
# QT_QPA_PLATFORM=offscreen asks for the latter. Every process is pinned to
# the processors CPUS names (0,1 unless told). With BASE, another checkout
# (the code before a change, holding bench/real_programs.cpp) is built the
# same way in DIR/build/bench and run in turn with this one: its figures are
# "before", this checkout's "after", taken in one run.
# Run by hand; no test runs it. Builds a Release tree in build/bench. The
# lines at the end give, for each routine, the program's and the bench's
# figures (min / median / max of the runs) and the ratio of each pair taken
# in the same run, of the wall clock and of the CPU time, after the load
# average.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
RUNS="${1:-3}"
CPUS="${CPUS:-0,1}"
GROUPS_N="${SX_BENCH_STAND_GROUPS:-10000}"
ROUTINES="${ROUTINES:-import export book}"
WORK="$ROOT/build/bench/real-programs"
TREES=("this=$ROOT")
[ -n "${BASE:-}" ] && TREES=("before=$(cd "$BASE" && pwd)" "after=$ROOT")
for tree in "${TREES[@]}"; do
  dir="${tree#*=}"
  cmake -S "$dir" -B "$dir/build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSX_BENCH=ON >/dev/null
  cmake --build "$dir/build/bench" --target sx_real_programs sx_moventa_bench sx_book_print_bench sx_unitgen \
    sx_sample_data sx_templates -j "${JOBS:-3}" >/dev/null
done
rm -rf "$WORK"
mkdir -p "$WORK/runtime"
chmod 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"
# The unit, written once, with its exchange files.
"$ROOT/build/bench/tools/sx_unitgen" --groups "$GROUPS_N" --exchange "$WORK/LHP/G1" >/dev/null
# Each tree's programs get a home folder of their own, as scripts/run.sh
# prepares it.
for tree in "${TREES[@]}"; do
  name="${tree%%=*}" dir="${tree#*=}"
  mkdir -p "$WORK/home-$name"
  cp -r "$dir/build/bench/data" "$WORK/home-$name/"
  bash "$ROOT/scripts/prepare-home.sh" "$WORK/home-$name" --data "$WORK/LHP/G1" >/dev/null
done
XVFB_PID=""
cleanup() { if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi; }
trap cleanup EXIT
if [ "${QT_QPA_PLATFORM:-}" != offscreen ] && [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    break
  done
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
fi
if [ -n "${DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  export QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi
# The programs, and the benches beside them, get the heap setting
# scripts/run.sh starts the programs with.
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
RESULTS="$WORK/results.txt"
: > "$RESULTS"
# Each figure is a line "TREE ROUTINE bench|program WALL CPU": milliseconds
# for the conversions, pages per second (of the wall clock, of the CPU) for
# the book.
bench() {  # bench TREE ROUTINE BINARY FILTER
  local tree="$1" routine="$2" binary="$3" filter="$4"
  TMPDIR="$WORK" SX_BENCH_STAND_GROUPS="$GROUPS_N" taskset -c "$CPUS" "$binary" --benchmark_filter="$filter" \
    --benchmark_format=csv 2>/dev/null |
    awk -F, -v t="$tree" -v r="$routine" '
      /^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); col[$i] = i } }
      /^"BM_/ {
        scale = ($col["time_unit"] == "s" ? 1000 : 1)
        wall = $col["real_time"] * scale; cpu = $col["cpu_time"] * scale
        if (r == "book") { pages = $col["pdf_pages"]; wall = $col["pages_per_second"]; cpu = pages / (cpu / 1000) }
        printf "%s %s bench %.1f %.1f\n", t, r, wall, cpu }' |
    tee -a "$RESULTS"
}
program() {  # program TREE ROUTINE ARGS...
  local tree="$1" routine="$2" dir="" t line
  shift 2
  for t in "${TREES[@]}"; do [ "${t%%=*}" = "$tree" ] && dir="${t#*=}"; done
  line=$(SX_HOME="$WORK/home-$tree/data" taskset -c "$CPUS" "$dir/build/bench/bench/sx_real_programs" "$@" 2>/dev/null |
    grep -a -E '^(moventa-import|moventa-export|book) ')
  awk -v t="$tree" -v r="$routine" -v l="$line" 'BEGIN {
    n = split(l, f, " "); for (i = 2; i <= n; i++) { split(f[i], kv, "="); v[kv[1]] = kv[2] }
    if (r == "book") { wall = v["wall_s"] > 0 ? v["pages"] / v["wall_s"] : 0; cpu = v["cpu_s"] > 0 ? v["pages"] / v["cpu_s"] : 0 }
    else { wall = v["wall_s"] * 1000; cpu = v["cpu_s"] * 1000 }
    printf "%s %s program %.1f %.1f %s\n", t, r, wall, cpu, substr(l, index(l, " ") + 1) }' | tee -a "$RESULTS"
}
for i in $(seq "$RUNS"); do
  for tree in "${TREES[@]}"; do
    name="${tree%%=*}" dir="${tree#*=}"
    if [[ " $ROUTINES " == *" import "* ]]; then
      bench "$name" import "$dir/build/bench/bench/sx_moventa_bench" 'BM_MoventaExchangeTo98$'
      program "$name" import import "$WORK/LHP/G1/ISKVR" "$WORK/LHP/T-$name"
    fi
    if [[ " $ROUTINES " == *" export "* ]]; then
      bench "$name" export "$dir/build/bench/bench/sx_moventa_bench" 'BM_MoventaExport98$'
      program "$name" export export
    fi
    if [[ " $ROUTINES " == *" book "* ]]; then
      bench "$name" book "$dir/build/bench/bench/sx_book_print_bench" 'BM_PrintAllDivisionsFromTheDialog'
      program "$name" book book "$WORK/book-$name.pdf"
    fi
  done
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); platform: $QT_QPA_PLATFORM; processors: $CPUS"
# min / median / max of each figure, and the ratio of each pair of a run:
# the program over the bench in time (import, export), the bench over the
# program in pages per second (book); of the wall clock, then of the CPU.
for tree in "${TREES[@]}"; do
  t="${tree%%=*}"
  for r in $ROUTINES; do
    for c in 4 5; do
      awk -v t="$t" -v r="$r" -v c="$c" '
        function stats(a, n,   i, j, x) {
          for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
          return sprintf("%.2f / %.2f / %.2f", a[1], a[int((n + 1) / 2)], a[n])
        }
        $1 == t && $2 == r && $3 == "bench" { b[++nb] = $c }
        $1 == t && $2 == r && $3 == "program" { p[++np] = $c }
        END {
          n = (nb < np ? nb : np)
          for (i = 1; i <= n; i++) q[i] = (r == "book" ? b[i] / p[i] : p[i] / b[i])
          unit = (r == "book" ? "pages/s" : "ms")
          printf "%s %s (%s): program %s %s, bench %s %s, ratio %s\n", t, r, (c == 4 ? "wall" : "CPU"),
            stats(p, np), unit, stats(b, nb), unit, stats(q, n)
        }' "$RESULTS"
    done
  done
done
