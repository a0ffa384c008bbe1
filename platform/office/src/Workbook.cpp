/*
 * Holds the workbook with its sheets, defined names, palette and styles, and the application
 * object that keeps the open workbooks. Cells store only a style number; StyleId turns a Style
 * into one and reuses the number of an equal style. Adding, copying and deleting sheets keeps
 * names and references in step with the sheet list. Saving recalculates all formulas before the
 * file is written. An application and its workbooks point at each other, and Close undoes both
 * links.
 */
#include "office/Workbook.h"

#include <algorithm>
#include <cstring>

#include "Formula.h"
#include "Xlsx.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"

namespace office {

using detail::SameName;

std::string ColumnName(int column) {
  if (column < 1 || column > MaxColumns) throw EOfficeError("Column " + std::to_string(column) + " is out of range");
  std::string out;
  while (column > 0) {
    // Letters run from 1 to 26 without a zero, hence the -1 in both steps. For 28, 27 % 26 = 1
    // gives B and 27 / 26 = 1 remains, which gives A in front: AB. For 26 the result is Z and
    // nothing remains.
    int d = (column - 1) % 26;
    out.insert(out.begin(), char('A' + d));
    column = (column - 1) / 26;
  }
  return out;
}

std::string CellAddress(int row, int column) { return ColumnName(column) + std::to_string(row); }

// Corners may come in any order; the result has row1 <= row2 and col1 <= col2, which the loops
// over a CellRect rely on.
CellRect ParseRange(std::string_view address) {
  auto ref = detail::ParseRef(address);
  if (!ref) throw EOfficeError("'" + std::string(address) + "' is not a valid cell address");
  CellRect r = ref->Rect();
  if (r.row1 > r.row2) std::swap(r.row1, r.row2);
  if (r.col1 > r.col2) std::swap(r.col1, r.col2);
  return r;
}

std::string RangeAddress(const CellRect& r, bool absolute) {
  detail::Ref ref;
  ref.r1 = r.row1, ref.c1 = r.col1, ref.r2 = r.row2, ref.c2 = r.col2;
  ref.absR1 = ref.absC1 = ref.absR2 = ref.absC2 = absolute;
  // Full width is tested first, so a rectangle covering the whole sheet is written as rows.
  if (r.col1 == 1 && r.col2 == MaxColumns) ref.kind = detail::Ref::Kind::Rows;
  else if (r.row1 == 1 && r.row2 == MaxRows) ref.kind = detail::Ref::Kind::Columns;
  else if (r.row1 == r.row2 && r.col1 == r.col2) ref.kind = detail::Ref::Kind::Cell;
  else ref.kind = detail::Ref::Kind::Area;
  return detail::FormatRef(ref);
}

// Maps a line style and weight to one border kind. The dashed and dotted styles have a heavier
// form for the weights -4138, 3 and 4: style 4 gives DashDot with weight 2 and MediumDashDot with
// weight 3. Styles that leave the first switch are solid, and an unknown weight gives Thin.
BorderLine BorderLineFromExcel(int lineStyle, int weight) {
  switch (lineStyle) {
    case -4142: return BorderLine::None;
    case -4118: return weight == -4138 || weight == 3 || weight == 4 ? BorderLine::MediumDashDotDot : BorderLine::Dotted;
    case -4115: return weight == -4138 || weight == 3 || weight == 4 ? BorderLine::MediumDashed : BorderLine::Dashed;
    case -4119: return BorderLine::Double;
    case 4: return weight == -4138 || weight == 3 || weight == 4 ? BorderLine::MediumDashDot : BorderLine::DashDot;
    case 5: return weight == -4138 || weight == 3 || weight == 4 ? BorderLine::MediumDashDotDot : BorderLine::DashDotDot;
    case 13: return BorderLine::SlantDashDot;
    default: break;  // xlContinuous and anything else: a solid line of the weight
  }
  switch (weight) {
    case 1: return BorderLine::Hair;
    case -4138:
    case 3: return BorderLine::Medium;
    case 4: return BorderLine::Thick;
    default: return BorderLine::Thin;
  }
}

// ---------------------------------------------------------------------------
// Workbook

namespace {

// Builds the key by which StyleId recognises equal styles. A new field of Style must be added here
// too, or styles that differ only in it would share one number. Fields are appended one by one
// because padding bytes inside a struct have no fixed value.
std::string StyleKey(const Style& s) {
  std::string k = s.numberFormat;
  // Closes a text of variable length, so that the end of one field cannot pass for the start of
  // the next.
  k += '\x01';
  k += s.font.name;
  k += '\x01';
  auto add = [&](const void* p, size_t n) { k.append(static_cast<const char*>(p), n); };
  auto color = [&](const Color& c) {
    k += char(c.kind);
    add(&c.value, sizeof c.value);
  };
  add(&s.font.size, sizeof s.font.size);
  // Four flags in one byte: bold 1, italic 2, underline 4, strikeout 8, so bold with underline is
  // 5.
  k += char(s.font.bold | s.font.italic << 1 | s.font.underline << 2 | s.font.strikeout << 3);
  color(s.font.color);
  color(s.fill);
  for (const BorderEdge* e : {&s.left, &s.right, &s.top, &s.bottom}) {
    k += char(e->line);
    color(e->color);
  }
  k += char(s.horizontal);
  k += char(s.vertical);
  k += char(s.wrapText);
  return k;
}

bool ValidSheetName(std::string_view name) {
  if (name.empty() || name.size() > 31 || name.front() == '\'' || name.back() == '\'') return false;
  return name.find_first_of("[]:*?/\\") == std::string_view::npos;
}

}  // namespace

// Style 0 must exist from the start, since a style number of 0 stands for the default format.
Workbook::Workbook() {
  styles_.push_back(Style{});
  styleIndex_.emplace(StyleKey(styles_[0]), 0);
  sheets_.push_back(std::make_unique<Worksheet>(*this, "List1"));
}

Workbook::~Workbook() = default;

std::unique_ptr<Workbook> Workbook::Load(std::string_view fileName) { return detail::ReadXlsx(fileName); }

// A closed workbook lives on while someone holds a pointer to it, so public operations ask here
// first.
void Workbook::CheckOpen() const {
  if (closed_) throw EOfficeError("The workbook has been closed");
}

Worksheet& Workbook::Worksheets(int index) {
  CheckOpen();
  if (index < 1 || index > int(sheets_.size()))
    throw EOfficeError("Worksheet index " + std::to_string(index) + " is out of range");
  return *sheets_[index - 1];
}

// Returns null for an unknown name, where Worksheets(name) throws.
Worksheet* Workbook::FindWorksheet(std::string_view name) {
  for (auto& s : sheets_)
    if (SameName(s->Name(), name)) return s.get();
  return nullptr;
}

Worksheet& Workbook::Worksheets(std::string_view name) {
  CheckOpen();
  if (Worksheet* s = FindWorksheet(name)) return *s;
  throw EOfficeError("Worksheet '" + std::string(name) + "' does not exist");
}

Worksheet& Workbook::AddWorksheet(std::string_view name) {
  CheckOpen();
  std::string n(name);
  if (n.empty()) {
    // Starts after the number of sheets and goes on to a free name: with List1 and List3 present,
    // List3 is taken and List4 is used.
    for (int i = int(sheets_.size()) + 1;; ++i)
      if (!FindWorksheet(n = "List" + std::to_string(i))) break;
  }
  if (!ValidSheetName(n)) throw EOfficeError("'" + n + "' is not a valid worksheet name");
  if (FindWorksheet(n)) throw EOfficeError("A worksheet named '" + n + "' already exists");
  sheets_.push_back(std::make_unique<Worksheet>(*this, n));
  return *sheets_.back();
}

// Puts a copy right behind the original, which has to be a sheet of this workbook. Style numbers
// can be copied as they are, because both sheets share one style table.
Worksheet& Workbook::CopyWorksheet(Worksheet& sheet, std::string_view newName) {
  CheckOpen();
  std::string n(newName);
  if (n.empty()) {
    for (int i = 2;; ++i)
      if (!FindWorksheet(n = sheet.Name() + " (" + std::to_string(i) + ")")) break;
  }
  if (!ValidSheetName(n)) throw EOfficeError("'" + n + "' is not a valid worksheet name");
  if (FindWorksheet(n)) throw EOfficeError("A worksheet named '" + n + "' already exists");
  auto copy = std::make_unique<Worksheet>(*this, n);
  copy->rows_ = sheet.rows_;
  copy->cols_ = sheet.cols_;
  copy->merges_ = sheet.merges_;
  copy->rowBreaks_ = sheet.rowBreaks_;
  copy->colBreaks_ = sheet.colBreaks_;
  copy->pageSetup_ = sheet.pageSetup_;
  copy->defaultRowHeight_ = sheet.defaultRowHeight_;
  copy->defaultColumnWidth_ = sheet.defaultColumnWidth_;
  // Kept for the names and the return value, as the unique_ptr is moved into the list below.
  Worksheet* raw = copy.get();
  auto pos = std::find_if(sheets_.begin(), sheets_.end(), [&](auto& p) { return p.get() == &sheet; });
  sheets_.insert(pos + 1, std::move(copy));
  // The sheet's own names come along, pointing at the copy.
  std::string old = sheet.Name();
  // Gathered apart, because names_ must not grow while it is being walked.
  std::vector<DefinedName> local;
  for (const DefinedName& dn : names_)
    if (dn.sheet == &sheet) {
      DefinedName c = dn;
      c.sheet = raw;
      c.refersTo = detail::RewriteRefs(dn.refersTo, [&](const detail::Ref& r) -> std::optional<detail::Ref> {
        detail::Ref x = r;
        // Only references that name the original sheet are turned to the copy; those to other
        // sheets stay.
        if (x.hasSheet && SameName(x.sheet, old)) x.sheet = n;
        return x;
      });
      local.push_back(std::move(c));
    }
  names_.insert(names_.end(), local.begin(), local.end());
  return *raw;
}

void Workbook::DeleteWorksheet(Worksheet& sheet) {
  CheckOpen();
  if (sheets_.size() == 1) throw EOfficeError("A workbook must keep at least one worksheet");
  // Copied first, since the sheet is destroyed before the references to it are rewritten.
  std::string old = sheet.Name();
  // Names that belong to the sheet go with it; otherwise their sheet pointers would dangle.
  std::erase_if(names_, [&](const DefinedName& dn) { return dn.sheet == &sheet; });
  std::erase_if(sheets_, [&](auto& p) { return p.get() == &sheet; });
  RewriteReferences([&](const std::string& f, Worksheet*) {
    return detail::RewriteRefs(f, [&](const detail::Ref& r) -> std::optional<detail::Ref> {
      // Nothing is returned for a reference to the deleted sheet; references without a sheet name
      // are kept.
      if (r.hasSheet && SameName(r.sheet, old)) return std::nullopt;
      return r;
    });
  });
}

// Runs every formula and every defined name through rewrite, along with the sheet it belongs to,
// which is null for a name of the whole workbook.
void Workbook::RewriteReferences(const std::function<std::string(const std::string&, Worksheet*)>& rewrite) {
  for (auto& s : sheets_)
    for (auto& [r, row] : s->rows_)
      for (auto& [c, cell] : row.cells)
        if (!cell.formula.empty()) cell.formula = rewrite(cell.formula, s.get());
  for (DefinedName& dn : names_) dn.refersTo = rewrite(dn.refersTo, dn.sheet);
}

// A name of the given sheet wins over one of the whole workbook, wherever it stands in the list;
// so the global match is only remembered until the walk ends.
const DefinedName* Workbook::FindName(std::string_view name, const Worksheet* scope) const {
  const DefinedName* global = nullptr;
  for (const DefinedName& dn : names_) {
    if (!SameName(dn.name, name)) continue;
    if (dn.sheet == scope && scope) return &dn;
    if (!dn.sheet && !global) global = &dn;
  }
  return global;
}

void Workbook::AddName(std::string_view name, std::string_view refersTo, Worksheet* scope) {
  CheckOpen();
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) ||
      name.find_first_of(" !\"#$%&'()*+,-/:;<=>?@[]^`{|}~") != std::string_view::npos)
    throw EOfficeError("'" + std::string(name) + "' is not a valid name");
  std::string ref(refersTo);
  if (!ref.empty() && ref[0] == '=') ref.erase(0, 1);
  // The same name may exist once per scope; adding it again replaces what it refers to.
  for (DefinedName& dn : names_)
    if (dn.sheet == scope && SameName(dn.name, name)) {
      dn.refersTo = ref;
      return;
    }
  names_.push_back(DefinedName{std::string(name), ref, scope, false});
}

void Workbook::DeleteName(std::string_view name, Worksheet* scope) {
  CheckOpen();
  std::erase_if(names_, [&](const DefinedName& dn) { return dn.sheet == scope && SameName(dn.name, name); });
}

// Gives no range, instead of throwing, when the name is unknown, is not a plain reference, or
// leads to no sheet.
std::optional<Range> Workbook::NameRange(std::string_view name) {
  CheckOpen();
  const DefinedName* dn = FindName(name);
  if (!dn) return std::nullopt;
  auto ref = detail::ParseRef(dn->refersTo);
  if (!ref) return std::nullopt;
  Worksheet* sheet = ref->hasSheet ? FindWorksheet(ref->sheet) : dn->sheet;
  if (!sheet) return std::nullopt;
  CellRect r = ref->Rect();
  if (r.row1 > r.row2) std::swap(r.row1, r.row2);
  if (r.col1 > r.col2) std::swap(r.col1, r.col2);
  return Range(*sheet, r);
}

int32_t Workbook::Colors(int colorIndex) const {
  if (colorIndex < 1 || colorIndex > 56) throw EOfficeError("Colour index " + std::to_string(colorIndex) + " is out of range");
  if (!palette_.empty()) return palette_[colorIndex - 1];
  uint32_t rgb = detail::DefaultPalette(colorIndex + 7);
  // Swaps red and blue, as callers expect blue in the high byte: 0xFF8000 becomes 0x0080FF.
  return int32_t(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

void Workbook::SetColors(int colorIndex, int32_t bgr) {
  CheckOpen();
  if (colorIndex < 1 || colorIndex > 56) throw EOfficeError("Colour index " + std::to_string(colorIndex) + " is out of range");
  // The first change fills in all 56 colours, so that the others keep their defaults. They are
  // collected in a separate list because Colors reads the defaults only while palette_ is empty.
  if (palette_.empty()) {
    std::vector<int32_t> defaults;
    for (int i = 1; i <= 56; ++i) defaults.push_back(Colors(i));
    palette_ = std::move(defaults);
  }
  palette_[colorIndex - 1] = bgr & 0xFFFFFF;
}

// Makes normal the only style. Numbers handed out before lose their meaning, so cells must get
// their styles afterwards.
void Workbook::ResetStyles(const Style& normal) {
  styles_.assign(1, normal);
  styleIndex_.clear();
  styleIndex_.emplace(StyleKey(normal), 0);
}

uint32_t Workbook::StyleId(const Style& style) {
  std::string key = StyleKey(style);
  auto it = styleIndex_.find(key);
  if (it != styleIndex_.end()) return it->second;
  // Checked after the lookup: a full table still serves the formats it already has.
  if (styles_.size() >= 64000) throw EOfficeError("Too many different cell formats");
  styles_.push_back(style);
  uint32_t id = uint32_t(styles_.size() - 1);
  styleIndex_.emplace(std::move(key), id);
  return id;
}

// Evaluates each formula once, with fresh telling Evaluate which cells already have their result
// from this pass. If there is no result, the old value stays.
void Workbook::Calculate() {
  CheckOpen();
  std::unordered_set<const Cell*> fresh;
  for (auto& s : sheets_)
    for (auto& [r, row] : s->rows_)
      for (auto& [c, cell] : row.cells)
        if (!cell.formula.empty()) {
          if (auto v = detail::Evaluate(*s, cell.formula, &fresh)) cell.value = *v;
          fresh.insert(&cell);
        }
}

// Creates the folder if needed, recalculates, then writes; the extension .xltx in any case makes a
// template.
void Workbook::SaveAs(std::string_view fileName) {
  CheckOpen();
  std::string folder = rtl::ExtractFilePath(fileName);
  if (!folder.empty() && !rtl::ForceDirectories(folder))
    throw EOfficeError(rtl::Utf8ToCp1250("Adresář \"") + rtl::ShownPath(rtl::ExcludeTrailingPathDelimiter(folder)) +
                       rtl::Utf8ToCp1250("\" nelze vytvořit."));
  Calculate();
  bool asTemplate = SameName(rtl::ExtractFileExt(fileName), ".xltx");
  detail::WriteXlsx(*this, fileName, asTemplate);
  // Set only after the file was written, so a failed save keeps the old name. The temporary string
  // matters when Save passes fullName_ itself as the view.
  fullName_ = std::string(fileName);
}

void Workbook::Save() {
  if (fullName_.empty()) throw EOfficeError("The workbook has no file name yet");
  SaveAs(fullName_);
}

void Workbook::Close() {
  if (closed_) return;
  closed_ = true;
  if (app_) {
    // Erasing may drop the last pointer to this workbook and destroy it, so the link is cleared
    // first and no member is used afterwards.
    Application* app = app_;
    app_ = nullptr;
    std::erase_if(app->books_, [&](const std::shared_ptr<Workbook>& b) { return b.get() == this; });
  }
}

// ---------------------------------------------------------------------------
// Application

Application::Application() = default;

// Workbooks still held elsewhere must not keep a pointer to a destroyed application; Quit closes
// them, which clears it.
Application::~Application() { Quit(); }

std::shared_ptr<Workbook> Application::Workbooks(int index) {
  if (index < 1 || index > int(books_.size()))
    throw EOfficeError("Workbook index " + std::to_string(index) + " is out of range");
  return books_[index - 1];
}

// Takes over a new or loaded workbook and links it back, so that Close can remove it from the
// list.
std::shared_ptr<Workbook> Application::Adopt(std::unique_ptr<Workbook> book) {
  std::shared_ptr<Workbook> shared(std::move(book));
  shared->app_ = this;
  books_.push_back(shared);
  return shared;
}

std::shared_ptr<Workbook> Application::Add(std::string_view templateName) {
  if (templateName.empty()) return Adopt(std::make_unique<Workbook>());
  return Adopt(Workbook::Load(templateName));
}

std::shared_ptr<Workbook> Application::Open(std::string_view fileName) { return Adopt(Workbook::Load(fileName)); }

// The loop ends because each Close takes its workbook out of books_. Going from the back avoids
// shifting the rest.
void Application::Quit() {
  while (!books_.empty()) books_.back()->Close();
  Visible = false;
}

}  // namespace office
