#!/usr/bin/env bash
# Build (Release) and start one of the programs on the sample data:
#   scripts/run.sh PROGRAM [--data DIR] [args]
# The program gets the home folder <build>/data through SX_HOME, with the
# code lists, the sample units and the workbook templates (sablony/,
# sablonyKnih/) the build writes; its rdz.ini names the sample unit LHP/U1,
# or DIR when given. Ordimar reads from that
# directory and writes into the empty sample unit LHP/U2.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
usage() {
  echo "usage: scripts/run.sh silvarex|folimark|moventa|probava|ordimar [--data DIR] [args]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
PROGRAM=$1; shift
case "$PROGRAM" in
  silvarex|folimark|moventa|probava|ordimar) ;;
  *) echo "run.sh: unknown program \"$PROGRAM\"" >&2; usage ;;
esac
DATA_ARGS=()
if [ $# -ge 1 ] && [ "$1" = "--data" ]; then
  [ $# -ge 2 ] || usage
  DATA_ARGS=(--data "$2")
  shift 2
fi
BUILD="$ROOT/build/release"
bash scripts/setup.sh
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# The build's target list, read whole before it is searched (a search that
# stops at the first match would end the listing early).
TARGETS=$'\n'$(cmake --build "$BUILD" --target help)
has_target() { [[ $TARGETS == *$'\n'"$1:"* ]]; }
if ! has_target "$PROGRAM"; then
  echo "run.sh: the program $PROGRAM is not part of the suite yet; programs that can be started:" >&2
  for p in silvarex folimark moventa probava ordimar; do
    if has_target "$p"; then echo "  $p" >&2; fi
  done
  exit 3
fi
cmake --build "$BUILD" -j "$(nproc)" --target "$PROGRAM" sx_sample_data sx_templates
if [ "$PROGRAM" = ordimar ]; then DATA_ARGS+=(--target "$BUILD/data/LHP/U2"); fi
HOME_DIR=$(bash scripts/prepare-home.sh "$BUILD" "${DATA_ARGS[@]}")
# The heap on transparent huge pages where the system gives them on request
# (transparent_hugepage "madvise"; under "always" the heap has them anyway and
# the setting does nothing, under "never" nothing changes): a unit's tree is
# some 150 MB of small objects, and on 4 KB pages the first touch of each page
# costs more than reading the unit's tables (10,000 stand groups load in about
# half the time, and a stand of 40,000 groups opens in about four fifths).
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
SX_HOME="$HOME_DIR" exec "$BUILD/apps/bin/$PROGRAM" "$@"
