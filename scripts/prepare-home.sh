#!/usr/bin/env bash
# Prepares the home folder of the programs in a build:  scripts/prepare-home.sh BUILD [--data DIR]
# The home folder is BUILD/data, which the build fills with the code lists
# (ciselnik/), the management sets (LHP/PHS/) and the sample unit (LHP/U1/).
# Its rdz.ini names the data directory the programs open (the sample unit, or
# DIR) and asks no question for it (MANAGER=NE). Prints the home folder.
set -euo pipefail
if [ $# -ne 1 ] && [ $# -ne 3 ]; then
  echo "usage: scripts/prepare-home.sh BUILD [--data DIR]" >&2
  exit 2
fi
HOME_DIR="$(cd "$1" && pwd)/data"
DATA="$HOME_DIR/LHP/U1"
if [ $# -eq 3 ]; then
  if [ "$2" != "--data" ]; then
    echo "usage: scripts/prepare-home.sh BUILD [--data DIR]" >&2
    exit 2
  fi
  if [ ! -d "$3" ]; then
    echo "prepare-home: the data directory $3 does not exist" >&2
    exit 1
  fi
  DATA="$(cd "$3" && pwd)"
fi
for d in "$HOME_DIR/ciselnik" "$HOME_DIR/LHP/PHS"; do
  if [ ! -d "$d" ]; then
    echo "prepare-home: $d is missing; build the target sx_sample_data first" >&2
    exit 1
  fi
done
# rdz.ini as the programs write it: CR LF line ends.
printf '[DATABASE]\r\nDATA=PATH=%s\r\nMANAGER=NE\r\n' "$DATA" > "$HOME_DIR/rdz.ini"
echo "$HOME_DIR"
