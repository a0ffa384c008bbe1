#!/usr/bin/env bash
# Build (Release) and start one of the programs:  scripts/run.sh PROGRAM [args]
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
if [ $# -lt 1 ]; then
  echo "usage: scripts/run.sh silvarex|folimark|moventa|probava|ordimar [args]" >&2
  exit 2
fi
PROGRAM=$1; shift
bash scripts/setup.sh
cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$ROOT/build/release" -j "$(nproc)" --target "$PROGRAM"
exec "$ROOT/build/release/apps/bin/$PROGRAM" "$@"
