#!/usr/bin/env bash
# Set up, build (Debug, with sanitizers) and run every test.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)

bash scripts/setup.sh

BUILD="$ROOT/build/test"
# The compiler cache keys on paths relative to the checkout, so another clone
# of the same sources hits it; precompiled headers need the sloppiness.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSX_SANITIZE=ON -DSX_WERROR=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)"

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
# The leak check does not follow __tls_get_addr: with the C library here it
# can record a plugin's dynamic thread-local block at an address that is no
# block, and the check then ends the run at exit ("Tracer caught signal 11"),
# as the memory layout happens to fall. Our own thread-locals are static and
# scanned all the same.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

PGCTL=""
if [ -x "$ROOT/scripts/pg.sh" ]; then
  # A throwaway PostgreSQL cluster for the server-SQL tests.
  source "$ROOT/scripts/pg.sh"
  pg_start
  PGCTL=1
fi
cleanup() {
  if [ -n "$PGCTL" ]; then pg_stop; fi
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
