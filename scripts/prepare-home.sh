#!/usr/bin/env bash
# Prepares the home folder of the programs in a build:
#   scripts/prepare-home.sh BUILD [--data DIR] [--target DIR]
# The home folder is BUILD/data, which the build fills with the code lists
# (ciselnik/), the management sets (LHP/PHS/) and the sample units (LHP/U1/,
# and the empty LHP/U2/). Its rdz.ini names the data directory the programs
# open (the sample unit LHP/U1, or DIR) and asks no question for it
# (MANAGER=NE); the main data program's chooser opens on it (DATA_OBECNE).
# With --target (the transfer program), that directory is the one read from
# (DataNacist) and the target directory the one written to (DATA).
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
# rdz.ini as the programs write it: CR LF line ends.
if [ -z "$TARGET" ]; then
  printf '[DATABASE]\r\nDATA=PATH=%s\r\nDATA_OBECNE=%s\r\nMANAGER=NE\r\n' "$DATA" "$DATA" > "$HOME_DIR/rdz.ini"
else
  printf '[DATABASE]\r\nDATA=PATH=%s\r\nDataNacist=PATH=%s\r\nMANAGER=NE\r\n' "$TARGET" "$DATA" > "$HOME_DIR/rdz.ini"
fi
echo "$HOME_DIR"
