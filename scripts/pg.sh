#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the server-SQL tests, sourced by
# scripts/test.sh: pg_start before the tests, pg_stop after them.
#
# The server runs as the user postgres (the current user when the script does
# not run as root), listens only on a unix socket in a private temporary
# folder under a private port, and runs with fsync off. The tests find it
# through SX_PG_HOST (the socket folder), SX_PG_PORT, SX_PG_USER and
# SX_PG_DATABASE; without them they skip themselves with a message.

SX_PG_DIR=""
SX_PG_BIN=""
SX_PG_RUN=()

pg_start() {
  local bin
  bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  if [ -z "$bin" ] || [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
    echo "*** PostgreSQL: initdb/pg_ctl not found under /usr/lib/postgresql; the PostgreSQL tests will be skipped" >&2
    return 0
  fi
  if [ "$(id -u)" = 0 ]; then
    if ! id postgres >/dev/null 2>&1; then
      echo "*** PostgreSQL: there is no user postgres; the PostgreSQL tests will be skipped" >&2
      return 0
    fi
    SX_PG_RUN=(runuser -u postgres --)
  else
    SX_PG_RUN=()
  fi
  SX_PG_BIN=$bin
  SX_PG_DIR=$(mktemp -d /tmp/sx_pg.XXXXXX)
  chmod 700 "$SX_PG_DIR"
  if [ "$(id -u)" = 0 ]; then chown postgres: "$SX_PG_DIR"; fi
  local port=$(( 20000 + RANDOM % 20000 ))
  local log="$SX_PG_DIR/server.log"
  if ! "${SX_PG_RUN[@]}" "$bin/initdb" -D "$SX_PG_DIR/data" -U postgres -A trust -E UTF8 --no-locale >"$SX_PG_DIR/initdb.log" 2>&1; then
    echo "*** PostgreSQL: initdb failed; the PostgreSQL tests will be skipped" >&2
    cat "$SX_PG_DIR/initdb.log" >&2 || true
    pg_cleanup
    return 0
  fi
  if ! "${SX_PG_RUN[@]}" "$bin/pg_ctl" -D "$SX_PG_DIR/data" -l "$log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$SX_PG_DIR' -c port=$port -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
      start >/dev/null; then
    echo "*** PostgreSQL: the server did not start; the PostgreSQL tests will be skipped" >&2
    cat "$log" >&2 || true
    pg_cleanup
    return 0
  fi
  if ! "${SX_PG_RUN[@]}" "$bin/createdb" -h "$SX_PG_DIR" -p "$port" -U postgres sx_test; then
    echo "*** PostgreSQL: cannot create the test database; the PostgreSQL tests will be skipped" >&2
    pg_stop
    return 0
  fi
  export SX_PG_HOST="$SX_PG_DIR" SX_PG_PORT="$port" SX_PG_USER=postgres SX_PG_DATABASE=sx_test
  echo "PostgreSQL test server on socket $SX_PG_DIR, port $port"
}

pg_cleanup() {
  if [ -n "$SX_PG_DIR" ]; then rm -rf "$SX_PG_DIR"; fi
  SX_PG_DIR=""
}

pg_stop() {
  if [ -n "$SX_PG_DIR" ] && [ -d "$SX_PG_DIR/data" ]; then
    "${SX_PG_RUN[@]}" "$SX_PG_BIN/pg_ctl" -D "$SX_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  unset SX_PG_HOST SX_PG_PORT SX_PG_USER SX_PG_DATABASE
  pg_cleanup
}
