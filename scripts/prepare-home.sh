#!/usr/bin/env bash
# Prepares the home folder of the programs in a build:
#   scripts/prepare-home.sh BUILD [--data DIR] [--target DIR]
# The home folder is BUILD/data, which the build fills with the code lists
# (ciselnik/), the management sets (LHP/PHS/) and the sample units (LHP/U1/,
# and the empty LHP/U2/). Its rdz.ini names the data directory the programs
# open (the sample unit LHP/U1, or DIR), and the programs ask for their data
# directory with the chooser starting there (MANAGER=ANO, as the programs
# default to): the checking, printing and transfer programs at start or when
# their data are first needed, Moventa's imports and conversions for their
# target. The main data program's own chooser opens on it (DATA_OBECNE).
# The routines that read one directory and write another read from it too
# (DataNacist), and the GIS tables of the unit (P0110.DBF, P0135.DBF) are
# looked for in it (LUVENA, the table path whose folder is searched).
# With --target (the transfer program), that directory is the one read from
# (DataNacist) and the target directory the one written to (DATA).
# The programs read rdz.ini in code page 1250, so it is written in it: a
# path with Czech letters reaches them as it is; one with a character that
# code page lacks is refused.
# Prints the home folder.
set -euo pipefail
usage() {
  echo "usage: scripts/prepare-home.sh BUILD [--data DIR] [--target DIR]" >&2
  exit 2
}
[ $# -ge 1 ] || usage
HOME_DIR="$(cd "$1" && pwd)/data"
shift
DATA="$HOME_DIR/LHP/U1"
TARGET=
existing() {
  if [ ! -d "$1" ]; then
    echo "prepare-home: the data directory $1 does not exist" >&2
    exit 1
  fi
  (cd "$1" && pwd)
}
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --data) DATA="$(existing "$2")" ;;
    --target) TARGET="$(existing "$2")" ;;
    *) usage ;;
  esac
  shift 2
done
for d in "$HOME_DIR/ciselnik" "$HOME_DIR/LHP/PHS"; do
  if [ ! -d "$d" ]; then
    echo "prepare-home: $d is missing; build the target sx_sample_data first" >&2
    exit 1
  fi
done
# rdz.ini as the programs write it: code page 1250, CR LF line ends.
if [ -z "$TARGET" ]; then
  INI=$'[DATABASE]\r\nDATA=PATH=%s\r\nDATA_OBECNE=%s\r\nDataNacist=PATH=%s\r\nLUVENA=%s/P0110.DBF\r\nMANAGER=ANO\r\n'
  ARGS=("$DATA" "$DATA" "$DATA" "$DATA")
else
  INI=$'[DATABASE]\r\nDATA=PATH=%s\r\nDataNacist=PATH=%s\r\nLUVENA=%s/P0110.DBF\r\nMANAGER=ANO\r\n'
  ARGS=("$TARGET" "$DATA" "$DATA")
fi
# shellcheck disable=SC2059
if ! printf "$INI" "${ARGS[@]}" | iconv -f UTF-8 -t CP1250 > "$HOME_DIR/rdz.ini.new"; then
  rm -f "$HOME_DIR/rdz.ini.new"
  echo "prepare-home: the path ${ARGS[0]} or $DATA holds a character that code page 1250 lacks; the programs cannot open it" >&2
  exit 1
fi
mv "$HOME_DIR/rdz.ini.new" "$HOME_DIR/rdz.ini"
echo "$HOME_DIR"
