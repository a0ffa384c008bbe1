#!/usr/bin/env bash
# Opens Folimark's workbooks and PDFs in the programs planners read them with:
#   scripts/check-outputs.sh [--data UNIT] [--out DIR] [--build DIR]
# The driver sx_folimark_outputs makes the workbooks, PDFs and RTF tables of
# the sample unit (or of UNIT with its own management sets, the PHS folder
# beside it, when it has them; copied first: its folders are not written)
# with the program's own commands, every dialog answered with the offered
# choice, into DIR (default: a new temporary folder): the summaries, the task
# lists, the area tables, the book's workbooks, the care plans, the recognised
# stands and the subsidy workbooks. LibreOffice, headless with a profile of
# its own and the Czech locale, converts each workbook and RTF table to PDF,
# and poppler reads it as text. The check fails on
#   - a "###" in a workbook as LibreOffice shows it (a value its cell cannot hold),
#   - a text cell that LibreOffice's PDF does not draw whole: for each text
#     cell inside the print area, in a visible row and column, its non-blank
#     characters must stand in that order in the PDF's text (blanks and line
#     ends left out, so a word wrapped within counts as drawn),
#   - a defined name referring to #REF!,
#   - a workbook or PDF that LibreOffice or poppler cannot open or convert
#     (the file written is checked, not only the exit status),
#   - a PDF of the program without a title.
# The build (default build/release, Release) is configured when missing;
# SX_JOBS limits its parallel jobs.
# LibreOffice (libreoffice-calc-nogui, and libreoffice-writer-nogui for the
# RTF tables) is installed when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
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
    --data) DATA="$(cd "$2" && pwd)" ;;
    --out) mkdir -p "$2"; OUT="$(cd "$2" && pwd)" ;;
    --build) BUILD="$(cd "$2" && pwd)" ;;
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
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "check-outputs: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD" -j "${SX_JOBS:-$(nproc)}" --target sx_folimark_outputs sx_sample_data sx_templates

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

mkdir -p "$OUT/office/pdf" "$OUT/office/text"
shopt -s nullglob
books=("$OUT"/xlsx/*.xlsx)
# One LibreOffice start converts them all; each result is checked below.
[ ${#books[@]} -eq 0 ] || soffice_convert pdf "$OUT/office/pdf" "${books[@]}"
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
  [ -z "$refs" ] || fail "$name.xlsx: defined names $refs"
  pdf="$OUT/office/pdf/$name.pdf"
  if [ ! -s "$pdf" ] || ! pdfinfo "$pdf" >/dev/null 2>&1; then
    fail "$name.xlsx: LibreOffice did not convert it to PDF"
    continue
  fi
  if ! pdftotext -layout "$pdf" "$OUT/office/text/$name.txt" 2>/dev/null; then
    fail "$name.xlsx: poppler cannot read LibreOffice's PDF"
    continue
  fi
  found=$( (grep -o '###' "$OUT/office/text/$name.txt" || true) | wc -l)
  if [ "$found" -gt 0 ]; then
    hashes=$((hashes + found))
    fail "$name.xlsx: $found cells show ###"
  fi
  # Text cells that the PDF does not draw whole: the count, then examples.
  pdftotext -raw "$pdf" "$OUT/office/text/$name.raw.txt" 2>/dev/null || true
  words=$(/usr/bin/python3 - "$book" "$OUT/office/text/$name.raw.txt" <<'PY'
import re, sys, unicodedata
import openpyxl
from openpyxl.utils import range_boundaries

def bare(text):
    return re.sub(r'\s+', '', unicodedata.normalize('NFKC', text))

drawn = bare(open(sys.argv[2], encoding='utf-8', errors='replace').read())
book = openpyxl.load_workbook(sys.argv[1])
missing = []
for ws in book.worksheets:
    if ws.sheet_state != 'visible':
        continue
    areas = []
    if ws.print_area:
        for part in str(ws.print_area).split(','):
            areas.append(range_boundaries(part.split('!')[-1].replace('$', '')))
    hidden_cols = set()
    for key, dim in ws.column_dimensions.items():
        if dim.hidden:
            for col in range(dim.min or 1, (dim.max or dim.min or 1) + 1):
                hidden_cols.add(col)
    for row in ws.iter_rows():
        for cell in row:
            if cell.data_type != 's' or not isinstance(cell.value, str):
                continue
            text = bare(cell.value)
            if not text:
                continue
            r, c = cell.row, cell.column
            if areas and not any(a[0] <= c <= a[2] and a[1] <= r <= a[3] for a in areas):
                continue
            if ws.row_dimensions[r].hidden or c in hidden_cols:
                continue
            if text not in drawn:
                missing.append('%s!%s "%s"' % (ws.title, cell.coordinate, cell.value))
print(len(missing))
for m in missing[:5]:
    print(m)
PY
) || words="?"
  count=$(printf '%s\n' "$words" | head -n 1)
  if [ "$count" = "?" ] || ! [ "$count" -eq "$count" ] 2>/dev/null; then
    fail "$name.xlsx: its cells cannot be read"
  elif [ "$count" -gt 0 ]; then
    cut=$((cut + count))
    fail "$name.xlsx: $count cell texts not drawn whole, as $(printf '%s\n' "$words" | sed -n '2,6p' | paste -sd ';' -)"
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
  [ -n "$title" ] || fail "$name: no title"
done

[ "$files" -gt 0 ] || fail "no workbook was written"
[ "$pdfs" -gt 0 ] || fail "no PDF was written"
[ "$driver" -eq 0 ] || fail "the driver ended with $driver"
messages=0
[ -f "$OUT/messages.txt" ] && messages=$(grep -c '' "$OUT/messages.txt" || true)
echo "check-outputs: workbooks checked: $files, PDFs checked: $pdfs, RTF tables checked: $rtfcount," \
  "### found: $hashes, cell texts not drawn whole: $cut, messages shown: $messages, failures: $failures ($OUT)"
[ "$failures" -eq 0 ]
