#!/usr/bin/env bash
# Opens Folimark's workbooks and PDFs in the programs planners read them with:
#   scripts/check-outputs.sh [--data UNIT] [--out DIR] [--build DIR]
# The driver sx_folimark_outputs makes the workbooks, PDFs and RTF tables of
# the sample unit (or of UNIT with its own management sets, the PHS folder
# beside it, when it has them; copied first: its folders are not written)
# with the program's own commands, every dialog answered with the offered
# choice, into DIR (default: a new temporary folder): the summaries, ProcMZD,
# the task lists, the area tables, the book's workbooks (the park's books with
# and without its records, the Vendovy and the inventory books), the care
# plans, the recognised stands and the subsidy workbooks. LibreOffice,
# headless with a profile of its own and the Czech locale, converts each
# workbook and RTF table to PDF. The check fails on
#   - a "###" in a workbook as LibreOffice draws it (a value its cell cannot hold),
#   - a text cell that a reader of LibreOffice's PDF does not see whole
#     (scripts/outputs-cells.py): each text cell inside the print area, in a
#     visible row and column, must be drawn as its own text, every character
#     inside the clip in force, its lines parting only at its blanks,
#   - a defined name referring to #REF!,
#   - a workbook or PDF that LibreOffice or poppler cannot open or convert
#     (the file written is checked, not only the exit status),
#   - a PDF of the program without a title.
# Before the outputs, the check is tried on a workbook of its own with cells
# known to be cut (a designation in a narrow column, a wrapped header too low
# for its lines, a designation whose text two cells side by side spell, a
# designation whose letters' tops its row cuts) and one known to be whole (a
# designation whose line is higher than its row, its letters inside it): it
# must find the cut ones and only them, or the script fails.
# It prints one line per file with its result, then the totals.
# The build folder (default build/release; a relative path is taken from the
# folder the script is started in) is made and configured (Release) when it
# holds no build, its messages kept in DIR/configure.log and DIR/build.log;
# SX_JOBS limits its parallel jobs.
# LibreOffice (libreoffice-calc-nogui, and libreoffice-writer-nogui for the
# RTF tables), pdfminer (python3-pdfminer) and fontTools (python3-fonttools,
# for the glyphs' outlines) are installed when missing.
set -euo pipefail
# Folders named relative to where the script is started from.
CALLER=$(pwd)
cd "$(dirname "$0")/.."
ROOT=$(pwd)
absolute() {
  case "$1" in
    /*) printf '%s\n' "$1" ;;
    *) printf '%s\n' "$CALLER/$1" ;;
  esac
}
usage() {
  echo "usage: scripts/check-outputs.sh [--data UNIT] [--out DIR] [--build DIR]" >&2
  exit 2
}
DATA=
OUT=
BUILD="$ROOT/build/release"
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || usage
  case "$1" in
    --data) DATA="$(cd "$(absolute "$2")" && pwd)" ;;
    --out) mkdir -p "$(absolute "$2")"; OUT="$(cd "$(absolute "$2")" && pwd)" ;;
    # A build folder that does not exist yet is made and configured below.
    --build) mkdir -p "$(absolute "$2")"; BUILD="$(cd "$(absolute "$2")" && pwd)" ;;
    *) usage ;;
  esac
  shift 2
done
[ -n "$OUT" ] || OUT=$(mktemp -d /tmp/check-outputs.XXXXXX)

bash scripts/setup.sh
missing=()
command -v soffice >/dev/null 2>&1 || missing+=(libreoffice-calc-nogui)
dpkg -s libreoffice-writer-nogui >/dev/null 2>&1 || dpkg -s libreoffice-writer >/dev/null 2>&1 ||
  missing+=(libreoffice-writer-nogui)
/usr/bin/python3 -c 'import pdfminer' >/dev/null 2>&1 || missing+=(python3-pdfminer)
/usr/bin/python3 -c 'import fontTools' >/dev/null 2>&1 || missing+=(python3-fonttools)
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "check-outputs: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A folder that holds no build yet (none at all, or an empty one) is
# configured; one configured before keeps its generator and type.
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  echo "check-outputs: configuring $BUILD (Release)"
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >"$OUT/configure.log" 2>&1 ||
    { tail -n 20 "$OUT/configure.log"; echo "check-outputs: configuring $BUILD failed"; exit 1; }
fi
echo "check-outputs: building the driver (messages in $OUT/build.log)"
if ! cmake --build "$BUILD" -j "${SX_JOBS:-$(nproc)}" --target sx_folimark_outputs sx_sample_data sx_templates \
  >"$OUT/build.log" 2>&1; then
  tail -n 20 "$OUT/build.log"
  echo "check-outputs: the build failed (see $OUT/build.log)"
  exit 1
fi

echo "check-outputs: making the outputs into $OUT"
rm -rf "$OUT/xlsx" "$OUT/pdf" "$OUT/rtf" "$OUT/office"
driver=0
SX_OUTPUTS="$OUT" SX_OUTPUTS_DATA="$DATA" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$(mktemp -d)" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}" \
  timeout 7200 "$BUILD/apps/print/sx_folimark_outputs" >"$OUT/driver.log" 2>&1 || driver=$?
if [ "$driver" -ne 0 ]; then
  echo "check-outputs: the driver ended with $driver (see $OUT/driver.log)"
fi

# LibreOffice with a profile of its own: Czech locale, recalculation on load.
PROFILE="$OUT/office/profile"
mkdir -p "$PROFILE/user"
cat >"$PROFILE/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>cs-CZ</value></prop></item>
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooLocale" oor:op="fuse"><value>cs-CZ</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
XCU
soffice_convert() {  # format outdir files...
  local format=$1 outdir=$2
  shift 2
  timeout 3600 soffice -env:UserInstallation="file://$PROFILE" --headless --norestore \
    --convert-to "$format" --outdir "$outdir" "$@" >>"$OUT/office/soffice.log" 2>&1 || true
}

files=0
hashes=0
failures=0
cut=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

# The check's own workbook: B1 a designation in bold 14 pt in a column too
# narrow for it, C1 filled so that it cannot run over; B3 a wrapped header
# in a row too low for its lines; A5 and A6 whole; B10 a longer designation
# cut as B1 is, whose text the number A8 and the designation B8 side by
# side would make up if cells were read as one line of text; E12 a
# designation in bold 14 pt centred in a row of 12.75 points, as the
# edition books write them: its line is higher than the row, its letters
# are whole; E14 the same standing on the row's bottom, which cuts the tops
# of its letters.
mkdir -p "$OUT/office/pdf" "$OUT/office/self"
/usr/bin/python3 - "$OUT/office/self/check_self.xlsx" <<'PY'
import sys
import openpyxl
from openpyxl.styles import Alignment, Font
book = openpyxl.Workbook()
ws = book.active
ws.title = 'List1'
ws.column_dimensions['B'].width = 4
ws['A1'] = 'Por.:'
ws['B1'] = ' 10Aa'
ws['B1'].font = Font(name='Arial', size=14, bold=True)
ws['C1'] = 'Pl.:'
ws['B3'] = 'Plocha těžby dle těžebních % hosp.souboru'
ws['B3'].alignment = Alignment(wrap_text=True)
ws.row_dimensions[3].height = 26
ws['A5'] = 'Celková plocha'
ws['A6'] = '10Aa01'
ws['A8'] = 2
ws['B8'] = '1Aa10'
ws['B10'] = '21Aa10'
ws['B10'].font = Font(name='Arial', size=14, bold=True)
ws['C10'] = 'Pl.:'
for row, text, vertical in ((12, ' 10Ab1', 'center'), (14, ' 12Ac3', 'bottom')):
    ws.cell(row, 5, text).font = Font(name='Arial', size=14, bold=True)
    ws.cell(row, 5).alignment = Alignment(vertical=vertical)
    ws.row_dimensions[row].height = 12.75
book.save(sys.argv[1])
PY

shopt -s nullglob
books=("$OUT"/xlsx/*.xlsx)
# One LibreOffice start converts them all; each result is checked below.
soffice_convert pdf "$OUT/office/pdf" "$OUT/office/self/check_self.xlsx" "${books[@]}"

# Text cells not seen whole in one workbook's PDF: "<checked> <not seen> <###>"
# and examples.
cells() {
  /usr/bin/python3 "$ROOT/scripts/outputs-cells.py" "$1" "$2" 2>"$OUT/office/cells.err" || echo "?"
}
self=$(cells "$OUT/office/self/check_self.xlsx" "$OUT/office/pdf/check_self.pdf")
if printf '%s\n' "$self" | head -n 1 | grep -qx '11 4 0' &&
  printf '%s\n' "$self" | grep -q 'List1!B1 ' && printf '%s\n' "$self" | grep -q 'List1!B3 ' &&
  printf '%s\n' "$self" | grep -q 'List1!B10 ' && printf '%s\n' "$self" | grep -q 'List1!E14 '; then
  echo "OK   the check's own workbook: its 4 cut cells found, the centred designation seen whole"
else
  fail "the check's own workbook: its 4 cut cells (B1, B3, B10, E14) not found as such: $(printf '%s\n' "$self" | paste -sd ';' -)"
fi

for book in "${books[@]}"; do
  files=$((files + 1))
  name=$(basename "$book" .xlsx)
  # Defined names that point at #REF!.
  refs=$(/usr/bin/python3 - "$book" <<'PY'
import re, sys, zipfile
try:
    xml = zipfile.ZipFile(sys.argv[1]).read('xl/workbook.xml').decode('utf-8')
except Exception as e:
    print('unreadable: %s' % e)
    sys.exit(0)
for m in re.finditer(r'<definedName[^>]*name="([^"]*)"[^>]*>([^<]*)</definedName>', xml):
    if '#REF!' in m.group(2):
        print('%s=%s' % (m.group(1), m.group(2)))
PY
)
  if [ -n "$refs" ]; then
    fail "$name.xlsx: defined names $refs"
    continue
  fi
  pdf="$OUT/office/pdf/$name.pdf"
  if [ ! -s "$pdf" ] || ! pdfinfo "$pdf" >/dev/null 2>&1; then
    fail "$name.xlsx: LibreOffice did not convert it to PDF"
    continue
  fi
  result=$(cells "$book" "$pdf")
  read -r checked count found <<<"$(printf '%s\n' "$result" | head -n 1)"
  if ! [ "${count:-?}" -eq "${count:-?}" ] 2>/dev/null || ! [ "${found:-?}" -eq "${found:-?}" ] 2>/dev/null; then
    fail "$name.xlsx: its cells or its PDF cannot be read ($(head -n 3 "$OUT/office/cells.err" | paste -sd ';' -))"
    continue
  fi
  hashes=$((hashes + found))
  cut=$((cut + count))
  if [ "$count" -gt 0 ] || [ "$found" -gt 0 ]; then
    fail "$name.xlsx: $checked text cells, $count not seen whole, $found ###" \
      "$(printf '%s\n' "$result" | sed -n '2,6p' | paste -sd ';' -)"
  else
    echo "OK   $name.xlsx: $checked text cells seen whole, no ###"
  fi
done

# The RTF tables: LibreOffice converts each, poppler reads the PDF.
rtfs=("$OUT"/rtf/*.rtf)
rtfcount=0
[ ${#rtfs[@]} -eq 0 ] || soffice_convert pdf "$OUT/office/pdf" "${rtfs[@]}"
for rtf in "${rtfs[@]}"; do
  rtfcount=$((rtfcount + 1))
  name=$(basename "$rtf" .rtf)
  pdf="$OUT/office/pdf/$name.pdf"
  if [ ! -s "$pdf" ] || ! pdftotext "$pdf" /dev/null 2>/dev/null; then
    fail "$name.rtf: LibreOffice did not convert it to PDF"
  else
    echo "OK   $name.rtf: converted, $(pdfinfo "$pdf" | sed -n 's/^Page size: *//p')"
  fi
done

pdfs=0
for pdf in "$OUT"/pdf/*.pdf; do
  pdfs=$((pdfs + 1))
  name=$(basename "$pdf")
  if ! info=$(pdfinfo "$pdf" 2>/dev/null) || ! pdftotext "$pdf" /dev/null 2>/dev/null; then
    fail "$name: poppler cannot open it"
    continue
  fi
  title=$(printf '%s\n' "$info" | sed -n 's/^Title: *//p')
  if [ -n "$title" ]; then echo "OK   $name: titled \"$title\""; else fail "$name: no title"; fi
done

[ "$files" -gt 0 ] || fail "no workbook was written"
[ "$pdfs" -gt 0 ] || fail "no PDF was written"
[ "$driver" -eq 0 ] || fail "the driver ended with $driver"
messages=0
[ -f "$OUT/messages.txt" ] && messages=$(grep -c '' "$OUT/messages.txt" || true)
echo "check-outputs: workbooks checked: $files, PDFs checked: $pdfs, RTF tables checked: $rtfcount," \
  "### found: $hashes, text cells not seen whole: $cut, messages shown: $messages, failures: $failures ($OUT)"
[ "$failures" -eq 0 ]
