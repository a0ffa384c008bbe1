#!/usr/bin/python3
# What a reader of a workbook's PDF sees of its text cells:
#   scripts/outputs-cells.py WORKBOOK.xlsx WORKBOOK.pdf
# prints "<cells checked> <cells not seen whole> <###>" on its first line and
# then up to five examples of cells not seen whole.
#
# The PDF is read with pdfminer, whose interpreter draws every character,
# also those the clip in force hides (its W and W* do nothing): the
# interpreter below keeps the clip rectangle of the graphics state itself
# (saved with q, restored with Q, narrowed by W and W*), and a character
# counts as seen only when its ink lies inside the clip and the page: the
# box of its glyph's outline in the font the PDF embeds (read with
# fontTools), not the font's ascent and descent, which reach above and below
# the letters (a 14-point designation centred in a 12.75-point row shows its
# letters whole although its line is higher than the row). A character
# whose outline cannot be read is judged by its box less 15 % at each edge.
#
# The seen characters are cut into pieces where the program starts a new
# text object (BT) or moves back or to another line. A text cell (inside the
# print area, in a visible row and column) is seen whole when one piece, or
# a run of pieces in drawing order, holds exactly its non-blank characters,
# each piece given to one cell only; a run whose lines part inside a word
# (no blank or line end of the cell's text there, nor a compound's hyphen)
# does not count, nor one whose pieces on a line stand apart as two cells
# side by side do.
import io
import re
import sys
import unicodedata
from collections import defaultdict

import openpyxl
from openpyxl.utils import range_boundaries
from pdfminer.converter import PDFLayoutAnalyzer
from pdfminer.layout import LTChar
from pdfminer.pdfinterp import PDFPageInterpreter, PDFResourceManager
from pdfminer.pdfpage import PDFPage
from pdfminer.pdftypes import resolve1
from pdfminer.utils import apply_matrix_pt

try:
    from fontTools.pens.boundsPen import BoundsPen
    from fontTools.ttLib import TTFont
except ImportError:  # judged by the characters' boxes then
    TTFont = None

# What the clip may take off a glyph's ink without a reader missing it: the
# rounding of the PDF's numbers.
EDGE = 0.1

WHITE = re.compile(r'\s+')


def bare(text):
    return WHITE.sub('', unicodedata.normalize('NFKC', text))


def intersect(a, b):
    if a is None:
        return b
    if b is None:
        return a
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


class ClipInterpreter(PDFPageInterpreter):
    """pdfminer's interpreter with the clip of the graphics state kept."""

    clip = None

    def dup(self):
        twin = super().dup()
        twin.inherited = self.clip
        return twin

    def init_state(self, ctm):
        super().init_state(ctm)
        self.clip = getattr(self, 'inherited', None)

    def get_current_state(self):
        return (super().get_current_state(), self.clip)

    def set_current_state(self, state):
        inner, self.clip = state
        super().set_current_state(inner)

    def _clip_to_path(self):
        points = []
        for segment in self.curpath:
            values = segment[1:]
            for i in range(0, len(values) - 1, 2):
                points.append(apply_matrix_pt(self.ctm, (values[i], values[i + 1])))
        if points:
            xs = [p[0] for p in points]
            ys = [p[1] for p in points]
            self.clip = intersect(self.clip, (min(xs), min(ys), max(xs), max(ys)))

    def do_W(self):
        self._clip_to_path()

    def do_W_a(self):
        self._clip_to_path()

    def do_BT(self):
        super().do_BT()
        self.device.new_piece()


class GlyphInk:
    """The ink box of each glyph of the fonts a PDF embeds, in ems."""

    def __init__(self):
        self.fonts = {}

    def font(self, pdffont):
        key = id(pdffont)
        if key not in self.fonts:
            self.fonts[key] = self.read(pdffont)
        return self.fonts[key]

    @staticmethod
    def read(pdffont):
        if TTFont is None:
            return None
        try:
            descriptor = getattr(pdffont, 'descriptor', None) or {}
            stream = resolve1(descriptor.get('FontFile2'))
            if stream is None:
                return None
            ttf = TTFont(io.BytesIO(stream.get_data()), lazy=True)
            glyphs = ttf.getGlyphSet()
            order = ttf.getGlyphOrder()
            codes = {}
            if not hasattr(pdffont, 'cidcoding'):
                # A simple TrueType font: a code is found in the font's
                # symbol table (at 0xF000 + code) or its Macintosh table.
                for table in ttf['cmap'].tables:
                    if (table.platformID, table.platEncID) == (3, 0):
                        for code, name in table.cmap.items():
                            codes.setdefault(code & 0xFF, name)
                    elif table.platformID == 1:
                        for code, name in table.cmap.items():
                            codes.setdefault(code, name)
            return {'upem': ttf['head'].unitsPerEm, 'glyphs': glyphs, 'order': order, 'codes': codes,
                    'cid': hasattr(pdffont, 'cidcoding'), 'boxes': {}}
        except Exception:
            return None

    def box(self, pdffont, cid):
        """The glyph's ink (x0, y0, x1, y1) in ems; () for a glyph without
        ink; None when the font gives no outline."""
        font = self.font(pdffont)
        if font is None:
            return None
        boxes = font['boxes']
        if cid not in boxes:
            if font['cid']:
                name = font['order'][cid] if 0 <= cid < len(font['order']) else None
            else:
                name = font['codes'].get(cid)
            if name is None or name not in font['glyphs']:
                boxes[cid] = None
            else:
                pen = BoundsPen(font['glyphs'])
                font['glyphs'][name].draw(pen)
                upem = float(font['upem'])
                boxes[cid] = tuple(v / upem for v in pen.bounds) if pen.bounds else ()
        return boxes[cid]


class SeenCharacters(PDFLayoutAnalyzer):
    """Every character drawn, with whether it is seen, in drawing order."""

    def __init__(self, rsrcmgr):
        super().__init__(rsrcmgr, laparams=None)
        self.interpreter = None
        self.pieces = []     # lists of [text, x0, y0, x1, y1]
        self.page_box = None
        self.hashes = 0
        self.ink = GlyphInk()

    def new_piece(self):
        if not self.pieces or self.pieces[-1]:
            self.pieces.append([])

    def begin_page(self, page, ctm):
        super().begin_page(page, ctm)
        x0, y0, x1, y1 = page.mediabox
        self.page_box = (0, 0, x1 - x0, y1 - y0)
        self.new_piece()

    def render_char(self, matrix, font, fontsize, scaling, rise, cid, ncs, graphicstate):
        advance = super().render_char(matrix, font, fontsize, scaling, rise, cid, ncs, graphicstate)
        item = self.cur_item._objs[-1]
        if not isinstance(item, LTChar):
            return advance
        box = intersect(self.page_box, self.interpreter.clip)
        width, height = item.x1 - item.x0, item.y1 - item.y0
        glyph = self.ink.box(font, cid)
        if glyph:
            # The outline's box in the text's space, then on the page.
            corners = [apply_matrix_pt(matrix, (x * fontsize * scaling, y * fontsize + rise))
                       for x in (glyph[0], glyph[2]) for y in (glyph[1], glyph[3])]
            xs = [p[0] for p in corners]
            ys = [p[1] for p in corners]
            seen = (min(xs) >= box[0] - EDGE and max(xs) <= box[2] + EDGE and
                    min(ys) >= box[1] - EDGE and max(ys) <= box[3] + EDGE)
        elif glyph == ():
            seen = True  # a glyph without ink, a blank
        else:
            # No outline: its box (the advance across, the font's descent to
            # ascent up) less 15 % at each edge, with half a point of rounding.
            seen = (item.x0 + 0.15 * width >= box[0] - 0.5 and item.x1 - 0.15 * width <= box[2] + 0.5 and
                    item.y0 + 0.15 * height >= box[1] - 0.5 and item.y1 - 0.15 * height <= box[3] + 0.5)
        # Keep the page's memory small: the item is not needed afterwards.
        self.cur_item._objs.pop()
        if not seen or not item.get_text().strip():
            return advance
        piece = self.pieces[-1] if self.pieces else None
        if piece:
            last = piece[-1]
            # Back to the left, or onto another line: a new piece.
            if item.x0 < last[1] - 0.5 or abs(item.y0 - last[2]) > 0.5 * max(height, 1):
                self.new_piece()
        elif piece is None:
            self.new_piece()
        self.pieces[-1].append([item.get_text(), item.x0, item.y0, item.x1, item.y1])
        return advance

    def receive_layout(self, ltpage):
        pass


def read_pieces(pdf):
    rsrcmgr = PDFResourceManager()
    device = SeenCharacters(rsrcmgr)
    interpreter = ClipInterpreter(rsrcmgr, device)
    device.interpreter = interpreter
    with open(pdf, 'rb') as f:
        for page in PDFPage.get_pages(f):
            interpreter.process_page(page)
            device.new_piece()
    pieces = []
    for chars in device.pieces:
        if not chars:
            continue
        text = bare(''.join(c[0] for c in chars))
        if text:
            # Its text, its line, where it starts and ends across, and its
            # characters' height.
            pieces.append((text, round(chars[0][2], 1), chars[0][1], chars[-1][3], chars[-1][4] - chars[-1][2]))
    return pieces


def cells_of(book_file):
    book = openpyxl.load_workbook(book_file)
    cells = []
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
                if cell.data_type != 's' or not isinstance(cell.value, str) or not bare(cell.value):
                    continue
                r, c = cell.row, cell.column
                if areas and not any(a[0] <= c <= a[2] and a[1] <= r <= a[3] for a in areas):
                    continue
                if ws.row_dimensions[r].hidden or c in hidden_cols:
                    continue
                cells.append(('%s!%s' % (ws.title, cell.coordinate), cell.value))
    return cells


def breaks_at_blanks(text, parts):
    """Whether the pieces of a run join as the cell's text does: on a line,
    touching where the text holds no blank (runs of fonts); from line to
    line, only where the text has a blank, or right after a hyphen (a
    compound such as "Hostýnsko-vsetínské", which office programs part there
    as a typesetter does)."""
    normal = unicodedata.normalize('NFKC', text)
    # Index in `normal` of every non-blank character.
    at = [i for i, ch in enumerate(normal) if not ch.isspace()]
    used = 0
    for k in range(1, len(parts)):
        used += len(parts[k - 1][0])
        if used <= 0 or used >= len(at):
            return False
        blank = at[used] != at[used - 1] + 1
        a, b = parts[k - 1], parts[k]
        if a[1] == b[1]:
            # The same line: without a blank between them, the pieces touch
            # (a number of one cell right before the text of the next one
            # stands a little apart).
            if not blank and b[2] - a[3] > 0.1 * max(a[4], b[4], 1):
                return False
            continue
        if not blank and not (normal[at[used - 1]] in '-\u2010' and used >= 2 and
                              normal[at[used - 2]].isalpha() and normal[at[used]].isalpha()):
            return False
    return True


def follows(a, b):
    """Whether piece b can continue the cell of piece a: on a line of its
    own, or on the same line right after it (a run of fonts, or words with
    blanks between them); two cells side by side are further apart."""
    if a[1] != b[1]:
        return True
    return -0.5 <= b[2] - a[3] <= 3 * max(a[4], b[4], 1)


def main():
    cells = cells_of(sys.argv[1])
    pieces = read_pieces(sys.argv[2])
    hashes = sum(p[0].count('###') for p in pieces)
    free = [True] * len(pieces)
    # Runs of two or more pieces that make a cell's text (a cell drawn in
    # runs of fonts, or in wrapped lines) are given first, so that a piece
    # of such a cell does not go to another cell of that shorter text.
    texts = set(bare(value) for _, value in cells)
    prefixes = set()
    for text in texts:
        for n in range(1, len(text) + 1):
            prefixes.add(text[:n])
    runs = defaultdict(list)
    for i in range(len(pieces)):
        if pieces[i][0] not in prefixes:
            continue
        joined = pieces[i][0]
        j = i + 1
        while j < len(pieces) and j - i < 40 and follows(pieces[j - 1], pieces[j]) and joined + pieces[j][0] in prefixes:
            joined += pieces[j][0]
            j += 1
            if joined in texts:
                runs[joined].append((i, j))
    single = defaultdict(list)
    for i, piece in enumerate(pieces):
        single[piece[0]].append(i)
    missing = []
    rest = []
    for where, value in cells:
        text = bare(value)
        taken = None
        broken = False
        for i, j in runs.get(text, []):
            if all(free[k] for k in range(i, j)):
                if breaks_at_blanks(value, pieces[i:j]):
                    taken = (i, j)
                    break
                broken = True
        if taken:
            for k in range(*taken):
                free[k] = False
        else:
            rest.append((where, value, text, broken))
    for where, value, text, broken in rest:
        lst = single.get(text, [])
        at = next((i for i in lst if free[i]), None)
        if at is not None:
            free[at] = False
        else:
            missing.append('%s "%s"%s' % (where, value, ' (in pieces that do not join as its text: parted inside a word, or two cells)' if broken else ''))
    print(len(cells), len(missing), hashes)
    for m in missing[:5]:
        print(m)


if __name__ == '__main__':
    main()
