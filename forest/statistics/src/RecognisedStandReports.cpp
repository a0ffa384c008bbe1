/*
 * Lists the recognised stands of a unit and writes them into Excel workbooks made from templates.
 * RunRecognisedStandReport empties the set that belongs to the unit, fills it division by
 * division, drops the rows outside the asked region and species, and then writes the forms of the
 * chosen decree. These steps share that one set through RecognisedStands, so the filters must run
 * after the loading and before the writing. The forms themselves are data: a list of columns per
 * sheet, which WriteForm walks for every row.
 */
#include "statistics/RecognisedStandReports.h"

#include <vector>

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "statistics/ExcelHelper.h"
#include "statistics/LesniCelekSummaries.h"
#include "statistics/ReportWorkbooks.h"
#include "statistics/SummaryWorkbooks.h"
#include "statistics/UznanePorostyMN.h"
#include "unit/LesniCelek.h"

namespace {

using R = TUznanePorosty;

// One written column: its offset from "Zacatek" and the row's text there.
struct TColumn {
  // May be negative: -1 writes one column to the left of the named cell.
  int Offset;
  std::string (*Text)(const R&);
};


// clang-format off
std::string Drevina(const R& r) { return r.Drevina; }
std::string Stare(const R& r) { return r.StareOznaceniPorSkupiny; }
std::string Poradove(const R& r) { return std::to_string(r.poradoveCisloPorostu); }
std::string Nove(const R& r) { return r.NoveOznaceniPorSkupiny; }
std::string Oblast(const R& r) { return r.oblastProvenience; }
std::string Pasmo(const R& r) { return r.vyskovePasmo; }
std::string Popis(const R& r) { return r.PopisBonVekZakmZast; }
std::string PlSk(const R& r) { return ReportAreaText(r.PlochaSkupiny); }
std::string PlDr(const R& r) { return ReportAreaText(r.PlochaDreviny); }
std::string Fenotyp(const R& r) { return r.FenotypTrida; }
std::string Puvod(const R& r) { return std::to_string(r.PuvodPorostu); }
std::string Lhuta(const R& r) { return r.OchranLhuta; }
std::string Navrh(const R& r) { return std::to_string(r.NavrhOmezMytTez); }
std::string Pozn(const R& r) { return r.Poznamka; }
std::string Vek(const R& r) { return std::to_string(r.vek); }
std::string Evid(const R& r) { return r.EvidCisloUznaneJednotky; }
std::string Bonita(const R& r) { return std::to_string(r.bonita); }
std::string Zakm(const R& r) { return std::to_string(r.Zakm); }
std::string Zast(const R& r) { return std::to_string(r.Zast); }
std::string PopZast(const R& r) { return r.PopisZast; }
std::string Odd(const R& r) { return std::to_string(r.Oddeleni); }
std::string Dil(const R& r) { return r.Dilec; }
std::string Por(const R& r) { return r.Porost; }
std::string Psk(const R& r) { return r.PorostniSkupina; }
// clang-format on

struct TApplicationSheet {
  const char* Template;
  const char* Output;
  // Name in the template below the data rows. New rows are inserted at it, and the surplus row
  // above it is deleted at the end.
  const char* EndName;
  // When true, the set's region code is also written at the name "kraj".
  bool Kraj;
  std::vector<TColumn> Columns;
};

// Built on the first call and kept. The order counts: WriteForms opens entry 0 as the first
// workbook, which also reloads the unit. Offsets may skip a column, as 2 in "posudek", and a
// skipped column is not written.
const std::vector<TApplicationSheet>& Forms29() {
  static const std::vector<TApplicationSheet> forms = {
      {"posudek", "posudek.xls", "konec", true,
       {{0, Drevina}, {1, Stare}, {3, Poradove}, {4, Nove}, {5, Oblast}, {6, Pasmo}, {7, Popis}, {8, PlSk},
        {9, PlDr}, {10, Fenotyp}, {11, Puvod}, {12, Lhuta}, {13, Navrh}, {14, Pozn}}},
      {"uznani_identif", "uznani_identif.xls", "Konec", true,
       {{0, Oblast}, {1, Pasmo}, {2, Puvod}, {3, Vek}, {5, Nove}, {6, PlSk}, {7, PlDr}, {8, Fenotyp}}},
      {"uznani_selekt", "uznani_selekt.xls", "Konec", true,
       {{0, Evid}, {1, Poradove}, {2, Nove}, {3, Oblast}, {4, Pasmo}, {5, Popis}, {6, PlSk}, {7, PlDr},
        {8, Fenotyp}, {9, Puvod}, {10, Lhuta}, {11, Navrh}, {12, Pozn}}},
      {"posudek_zavrel", "posudek_zavrel.xls", "konec", true,
       {{0, Drevina}, {1, Stare}, {3, Poradove}, {4, Nove}, {5, Oblast}, {6, Pasmo}, {7, Bonita}, {8, Vek},
        {9, Zakm}, {10, PopZast}, {11, PlSk}, {12, PlDr}, {13, Fenotyp}, {14, Puvod}, {15, Lhuta}, {16, Navrh},
        {17, Pozn}}},
  };
  return forms;
}

// These sheets carry no region code. They start at offset -1, and they split the stand's
// designation into division, compartment, stand and group columns instead of writing it as one
// text.
const std::vector<TApplicationSheet>& Forms10() {
  static const std::vector<TApplicationSheet> forms = {
      {"posudek10", "posudek10.xls", "konec", false,
       {{-1, Poradove}, {0, Drevina}, {1, Stare}, {2, Odd}, {3, Dil}, {4, Por}, {5, Psk}, {7, Oblast},
        {8, Pasmo}, {9, Bonita}, {10, Vek}, {11, Zakm}, {12, Zast}, {13, PlSk}, {14, PlDr}, {15, Fenotyp},
        {16, Puvod}, {17, Pozn}, {18, Lhuta}, {19, Navrh}}},
      {"uznani_identif10", "uznani_identif10.xls", "Konec", false,
       {{-1, Drevina}, {0, Oblast}, {1, Pasmo}, {2, Puvod}, {3, Vek}, {5, Odd}, {6, Dil}, {7, Por}, {8, Psk},
        {10, PlSk}, {11, PlDr}, {12, Fenotyp}}},
  };
  return forms;
}

// Both sides of the species comparison go through this, so "Sm " and "SM" count as equal.
std::string SpeciesKey(const std::string& text) { return UpperCaseAscii(RemoveSpaces(text)); }

// Frees every row for which `drop` holds, walking from the last to the first.
template <class F>
void DropRows(TUznanePorostyMN& set, F drop) {
  // Freeing an element moves the later ones down, and those have been visited already, so no row
  // is skipped. Elements that are not of type R stay in the set.
  for (int i = set.GetCount() - 1; i >= 0; --i)
    if (auto* row = dynamic_cast<R*>(set.GetElement(i)); row && drop(*row)) set.FreeElementAt(i);
}

// Inserts one sheet row per stand and fills it relative to "Zacatek". With three stands there are
// three inserts beside the template's own data row, so four rows stand there until the last one is
// deleted.
void WriteForm(TLesniCelek& unit, const TApplicationSheet& form, bool first) {
  TUznanePorostyMN& set = RecognisedStands(unit);
  const std::string dataDir = unit.GetZdrojNazev();
  OpenReportTemplate(dataDir, form.Template, first);
  if (first) {
    // Only the first form loads the unit again, by the kind of source it came from; the later
    // forms use what is then in memory.
    if (unit.JakBylNacten == "Silvarex97-Paradox") unit.LoadLHCFromOvr();
    if (unit.JakBylNacten == "Silvarex98-Paradox") unit.LoadLHCFromOvr98();
    ReloadFirstDivision(unit);
  }
  int k = 0;
  for (TElement* element : std::vector<TElement*>(set.Items())) {
    auto* row = dynamic_cast<R*>(element);
    if (!row) continue;
    // Counts written rows only, so a skipped element leaves no gap. The first stand lands one row
    // below "Zacatek".
    ++k;
    // The new row takes the format of the data row above it.
    ExcelInsertRowAtName(form.EndName);
    for (const TColumn& c : form.Columns) {
      const std::string text = c.Text(*row);
      ExcelWriteAtName("Zacatek", k, c.Offset, text);
      ExcelFitAtName("Zacatek", k, c.Offset, text);
    }
  }
  // The template's data row was the first row written; the last row
  // inserted (or, without rows, the data row itself) is left over.
  ExcelDeleteRowAboveName(form.EndName);
  ExcelFillNamesFromView(unit.GetLHC(), &set);
  // The code last stored by FilterRecognisedStandsByRegion, which is 0 when no region was asked
  // for.
  if (form.Kraj) ExcelWriteAtName("kraj", 0, 0, std::to_string(set.Kraj));
  SaveReportWorkbook(dataDir, form.Output);
}

// The call stands to the left of &&, so it runs even when an earlier form has failed. The result
// is true only if MakeReportWorkbook returned true for each form.
bool WriteForms(TLesniCelek& unit, const std::vector<TApplicationSheet>& forms) {
  bool all = true;
  for (size_t i = 0; i < forms.size(); ++i)
    all = MakeReportWorkbook(forms[i].Output, [&] { WriteForm(unit, forms[i], i == 0); }) && all;
  return all;
}

}  // namespace

// Turns a missing set, or one of another type, into an exception, so callers can use the reference
// without a test.
TUznanePorostyMN& RecognisedStands(TLesniCelek& unit) {
  auto* set = dynamic_cast<TUznanePorostyMN*>(GetUznanePorosty(unit));
  if (!set) throw Exception("Sada uznaných porostů není k dispozici.");
  return *set;
}

// Adds the stands of the division the unit holds at the moment. The print switch and the division
// must be set before ComputeDivision, which is given neither as an argument. Without a division
// only the status text is left out.
void AccumulateRecognisedStands(TLesniCelek& unit, bool TiskAB) {
  TUznanePorostyMN& set = RecognisedStands(unit);
  TOddeleni* division = unit.GetLHC()->GetOddeleni();
  if (division)
    ShowStatusText("Zpracovávám oddělení " + std::to_string(division->ODD) + " do uznanych porostu ",
                   unit.ProgressEdit);
  set.TiskAB = TiskAB;
  set.SetOddeleni(division);
  set.ComputeDivision(unit.ProgressEdit);
}

// Does nothing for units read from another source. The callback ignores the division it is handed,
// because AccumulateRecognisedStands takes the current one from the unit.
void LoadAllDivisions98(TLesniCelek& unit, bool TiskAB) {
  if (unit.JakBylNacten != "Silvarex98-Paradox") return;
  ForEachDivision98(unit, [&](TOddeleni&) { AccumulateRecognisedStands(unit, TiskAB); });
  // The walk frees its last division before it returns, so the set must not go on pointing at it.
  RecognisedStands(unit).SetOddeleni(nullptr);
}

// The code is stored even when it is 0 and nothing is dropped, because WriteForm prints it later.
void FilterRecognisedStandsByRegion(TLesniCelek& unit, int32_t Region) {
  TUznanePorostyMN& set = RecognisedStands(unit);
  set.Kraj = Region;
  if (Region == 0) return;
  DropRows(set, [&](const R& r) { return r.Kraj != Region; });
}

// An empty text or "*" keeps all species.
void FilterRecognisedStandsBySpecies(TLesniCelek& unit, const std::string& Species) {
  const std::string key = SpeciesKey(Species);
  if (key.empty() || key == "*") return;
  DropRows(RecognisedStands(unit), [&](const R& r) { return SpeciesKey(r.Drevina) != key; });
}

bool WriteAssessment(TLesniCelek& unit) { return WriteForms(unit, Forms29()); }

bool WriteAssessment10(TLesniCelek& unit) { return WriteForms(unit, Forms10()); }

bool RunRecognisedStandReport(TLesniCelek& unit, const TRecognisedStandQuery& query,
                              TRecognisedStandDecree decree, TStatusControl* progressEdit) {
  // The code is the number before the dash, so "12-Name" gives 12. A result of 0 switches the
  // region filter off.
  const int32_t regionCode = DigitsToInt(CopyBefore(query.Region, '-'));
  // Clears the unit's progress pointer on every way out, exceptions included, so the unit does not
  // keep a control that may be gone by the next command.
  struct TProgress {
    TLesniCelek& Unit;
    ~TProgress() { Unit.ProgressEdit = nullptr; }
  } progress{unit};
  unit.ProgressEdit = progressEdit;
  TUznanePorostyMN& set = RecognisedStands(unit);
  // Each command lists afresh.
  set.FreeAll();
  set.ProvadetVypocet = true;
  LoadAllDivisions98(unit, query.TiskAB);
  FilterRecognisedStandsByRegion(unit, regionCode);
  FilterRecognisedStandsBySpecies(unit, query.Species);
  // Any decree other than Decree29_2004 gets the forms of Forms10.
  return decree == TRecognisedStandDecree::Decree29_2004 ? WriteAssessment(unit) : WriteAssessment10(unit);
}
