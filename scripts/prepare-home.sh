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
# (DataNacist) and the target directory the one written to (DATA); that form
# writes no DATA_OBECNE.
# These keys of [DATABASE] are the script's own: each run rewrites them. Every
# other line of an existing rdz.ini stays as it stands (what the programs
# write back at close, keys set by hand). The main data program checks the
# shared login on the data directory (kontrolovatSdileni=ANO, under the
# login name as JmenoProSdileni): both are added when the file lacks them,
# and a value set by hand is kept.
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
# The script's own keys in code page 1250, each line ending CR LF as the
# programs write rdz.ini.
to1250() { printf '%s' "$1" | iconv -f UTF-8 -t CP1250; }
OWN=()
own() {
  local value
  if ! value=$(to1250 "$2"); then
    echo "prepare-home: the path ${2#PATH=} holds a character that code page 1250 lacks; the programs cannot open it" >&2
    exit 1
  fi
  OWN+=("$1=$value")
}
if [ -z "$TARGET" ]; then
  own DATA "PATH=$DATA"
  own DATA_OBECNE "$DATA"
else
  own DATA "PATH=$TARGET"
fi
own DataNacist "PATH=$DATA"
own LUVENA "$DATA/P0110.DBF"
own MANAGER ANO
LOGIN=$(id -un 2>/dev/null || true)
PREPARE_LOGIN=$(printf '%s' "${LOGIN:-${USER:-Neuvedeno}}" | iconv -f UTF-8 -t CP1250//TRANSLIT 2>/dev/null || echo Neuvedeno)
export PREPARE_LOGIN
RDZ="$HOME_DIR/rdz.ini"
if [ -e "$RDZ" ] && { [ ! -f "$RDZ" ] || [ ! -r "$RDZ" ]; }; then
  echo "prepare-home: $RDZ cannot be read as a file; it is left as it is" >&2
  exit 1
fi
for i in "${!OWN[@]}"; do export "PREPARE_OWN_$((i + 1))=${OWN[$i]}"; done
# In the first [DATABASE] section (names without regard to letter case, as
# the programs read them) the first line of each own key gets its value and
# later lines of it go; DATA_OBECNE goes in the --target form. The own keys
# the section lacks, then kontrolovatSdileni and JmenoProSdileni when it
# lacks them, follow its last line; a file without the section gets it at
# its end.
# shellcheck disable=SC2016
LC_ALL=C awk -v own_count="${#OWN[@]}" -v drop="${TARGET:+data_obecne}" '
function trim(s) { sub(/^[ \t]+/, "", s); sub(/[ \t\r]+$/, "", s); return s }
function key_of(s, i) { i = index(s, "="); return tolower(trim(i ? substr(s, 1, i - 1) : s)) }
function add_missing(i) {
  for (i = 1; i <= own_count; i++)
    if (!(own_key[i] in seen)) printf "%s\r\n", own_line[i]
  if (!("kontrolovatsdileni" in seen)) printf "kontrolovatSdileni=ANO\r\n"
  if (!("jmenoprosdileni" in seen)) printf "JmenoProSdileni=%s\r\n", ENVIRON["PREPARE_LOGIN"]
  done = 1
}
function flush_blank() { printf "%s", blank; blank = "" }
BEGIN {
  for (i = 1; i <= own_count; i++) {
    own_line[i] = ENVIRON["PREPARE_OWN_" i]
    own_key[i] = key_of(own_line[i])
    own_index[own_key[i]] = i
  }
}
{
  line = $0
  t = trim(line)
  if (substr(t, 1, 1) == "[") {
    if (inside) { add_missing(); flush_blank() }
    name = substr(t, 2); j = index(name, "]"); if (j) name = substr(name, 1, j - 1)
    inside = !done && tolower(trim(name)) == "database"
  } else if (inside && t != "" && substr(t, 1, 1) != ";") {
    k = key_of(t)
    if ((drop != "" && k == drop) || ((k in own_index) && (k in seen))) next
    seen[k] = 1
    if (k in own_index) { flush_blank(); printf "%s\r\n", own_line[own_index[k]]; next }
  } else if (inside && t == "") {
    blank = blank line "\n"
    next
  }
  flush_blank()
  printf "%s\n", line
}
END {
  if (inside) add_missing()
  flush_blank()
  if (!done) { printf "[DATABASE]\r\n"; add_missing() }
}' < <([ ! -f "$RDZ" ] || cat "$RDZ") > "$RDZ.new" || { rm -f "$RDZ.new"; exit 1; }
mv -f "$RDZ.new" "$RDZ"
echo "$HOME_DIR"
