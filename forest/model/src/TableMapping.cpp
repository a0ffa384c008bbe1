/*
 * Fills an element's properties from a database row, guided by a list that pairs property names
 * with field names, and holds separate helpers for counting and for drawing text into a box.
 * ReadMapping parses the list, and the index builder, the row reader and the checker each call it
 * afresh, so a changed list takes effect at the next call. OpenTableWithIndex has to succeed
 * before ReadElementFromTable, whose key search needs an open table with that index active.
 * Failures of the index, the opening or the mapping show a message and return false, while a row
 * that isn't found returns false silently.
 */
#include "forest/TableMapping.h"

#include "framework/FileElements.h"
#include "framework/IniFileTool.h"
#include "framework/TextFunctions.h"
#include "print/Canvas.h"
#include "rtl/Dialogs.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"

std::vector<TMappingLine> ReadMapping(TStringListElement* map) {
  std::vector<TMappingLine> lines;
  if (!map) return lines;
  for (TElement* e : map->Items()) {
    auto* item = dynamic_cast<TStringElement*>(e);
    if (!item) continue;
    TMappingLine line;
    std::string key = item->GetName();
    std::string compact;
    for (char c : key)
      if (c != ' ') compact += c;
    // The mark is matched whatever its case and blanks: "Index: KOD" is packed to "Index:KOD", the
    // mark is found at 0 and the 6 characters of "index:" are skipped, leaving "KOD".
    size_t at = rtl::AnsiLowerCase(compact).find("index:");
    if (at != std::string::npos) {
      line.IsKey = true;
      line.Property = compact.substr(at + 6);
    } else {
      line.Property = TrimBlanks(key);
    }
    line.Field = TrimBlanks(item->GetValue());
    lines.push_back(line);
  }
  return lines;
}

// The holder gets a list in either case: a missing file or section shows a message and yields an
// empty one, which ReadMapping turns into no lines.
void LoadLesniStringListFromIni(TLesniStringListElement*& holder, const std::string& fileName,
                                const std::string& section) {
  holder = new TLesniStringListElement();
  TIniFileTool tool;
  tool.SetFileName(fileName);
  tool.Section = section;
  TStringListElement* list = tool.GetValuesElement();
  if (!list) {
    rtl::ShowMessage("Chybí soubor \"" + fileName + "\" nebo v něm sekce \"" + section + "\".");
    list = new TStringListElement();
  }
  holder->SetStringListElement(list);  // the holder keeps it when the tool goes
}

// Key fields are joined in the order of the list, so marked lines for ODD and DIL give "ODD;DIL".
// That order decides how the index sorts.
bool OpenTableWithIndex(TMappedTable& table, TStringListElement* map, const std::string& indexName) {
  std::string fields;
  for (const TMappingLine& line : ReadMapping(map)) {
    if (!line.IsKey) continue;
    if (!fields.empty()) fields += ";";
    fields += line.Field;
  }
  table.Close();
  try {
    // The old index goes first, so that the new one follows the present mapping instead of
    // clashing with one of the same name.
    table.DeleteIndex(indexName);
  } catch (const std::exception&) {
    // there was no such index yet
  }
  try {
    table.AddIndex(indexName, fields);
  } catch (const std::exception&) {
    rtl::ShowMessage("V tabulce " + table.TableName() + " nelze vytvořit index \"" + fields + "\"");
    return false;
  }
  try {
    table.SetIndexName(indexName);
    table.Open();
  } catch (const std::exception&) {
    rtl::ShowMessage("Tabulku " + table.TableName() + " s indexem \"" + fields + "\" nelze otevřít.");
    return false;
  }
  return true;
}

// The search values come from the element itself, so its key properties must be filled beforehand.
// When no row matches, the element is left as it was.
bool ReadElementFromTable(TMappedTable& table, TElement* element, TStringListElement* map) {
  if (!element) return false;
  std::vector<TMappingLine> lines = ReadMapping(map);
  table.SetKey();
  for (const TMappingLine& line : lines)
    if (line.IsKey && element->HasProperty(line.Property))
      table.SetFieldText(line.Field, element->GetPropValue(line.Property));
  if (!table.GotoKey()) return false;
  // Lines whose property or field doesn't exist are passed over without a word;
  // CheckMappingAgainstTable is the place that reports them.
  for (const TMappingLine& line : lines)
    if (element->HasProperty(line.Property) && table.HasField(line.Field))
      element->SetPropValue(line.Property, table.FieldText(line.Field));
  return true;
}

// Goes on after a bad line, so one run reports all of them. A null element fails every line, and
// an empty mapping passes.
bool CheckMappingAgainstTable(TMappedTable& table, TElement* element, TStringListElement* map) {
  bool ok = true;
  for (const TMappingLine& line : ReadMapping(map)) {
    if (!table.HasField(line.Field)) {
      rtl::ShowMessage("\"" + line.Field + "\" není v tabulce " + table.TableName());
      ok = false;
    }
    if (!element || !element->HasProperty(line.Property)) {
      rtl::ShowMessage("\"" + rtl::AnsiUpperCase(line.Property) + "\" neni v načítaném nerionovkém prvku.");
      ok = false;
    }
  }
  return ok;
}

int32_t CountFiles(const std::string& mask) { return static_cast<int32_t>(FindFiles(mask).size()); }

int32_t CountNamedElements(TStringListElement* names, TEntity* entity, bool debug) {
  int32_t count = 0;
  if (!names || !entity) return 0;
  for (int i = 0; i < names->GetCount(); ++i) {
    std::string name = names->GetNames(i);
    if (debug) rtl::ShowMessage("Cislo elementu " + rtl::IntToStr(i) + " " + name);
    if (!entity->FindByName(name)) continue;
    ++count;
    if (debug) rtl::ShowMessage("Element JE TAM " + rtl::IntToStr(count) + name);
  }
  return count;
}

namespace {

// The text in lines no wider than `width`, each cut at a blank. A word wider
// than the box stands on a line of its own: there is no blank to cut it at.
std::vector<std::string> SplitToWidth(TCanvas& canvas, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string rest = text;
  while (canvas.TextWidth(rest) > width) {
    size_t cut = std::string::npos;
    for (size_t p = rest.find(' '); p != std::string::npos; p = rest.find(' ', p + 1)) {
      // A longer beginning is no narrower, so no later blank can fit either. With room for five
      // equal characters, "aa bb cc" is cut at the second blank into "aa bb" and "cc".
      if (canvas.TextWidth(rest.substr(0, p)) > width) break;
      cut = p;
    }
    if (cut == std::string::npos) cut = rest.find(' ');
    if (cut == std::string::npos) break;  // the last word ends the text
    lines.push_back(rest.substr(0, cut));
    rest.erase(0, cut + 1);
  }
  // Even an empty text gives one line, which keeps DrawFittedText from dividing by zero.
  lines.push_back(rest);
  return lines;
}

}  // namespace

void DrawFittedText(TCanvas& canvas, int left, int top, const std::string& text, int bottom, int right) {
  const int savedHeight = canvas.Font().Height();
  std::vector<std::string> lines;
  int lineHeight = 0;
  int textHeight = 0;
  for (;;) {
    // The split is redone for every font size, since narrower letters may need fewer lines and
    // leave each one more height.
    lines = SplitToWidth(canvas, text, right - left);
    lineHeight = (bottom - top) / static_cast<int>(lines.size());
    textHeight = canvas.TextHeight(text);
    if (lineHeight >= textHeight) break;
    // The smallest font is used as it is, fitting or not.
    int size = canvas.Font().Size();
    if (size <= 1) break;
    canvas.Font().SetSize(size - 1);
    if (canvas.Font().Size() >= size) break;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each line is centred in its strip: with strips of 20 and text 12 high, the centres 10 and 30
    // give tops at 4 and 24.
    int y = top + static_cast<int>(rtl::RoundHalfEven((static_cast<double>(i) + 0.5) * lineHeight)) - textHeight / 2;
    canvas.TextOut(left, y, lines[i]);
  }
  // The loop shrinks the canvas's own font, so the height has to be put back for whatever is drawn
  // next.
  canvas.Font().SetHeight(savedHeight);
}
