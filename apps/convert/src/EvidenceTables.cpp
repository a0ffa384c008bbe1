/*
 * Fills the planned interventions of each division from four evidence tables. LoadEvidenceTables
 * settles the folder and gives the conversion frame a callback that clears a division, prepares
 * its species and then applies the tables one after another. A row finds its storey through
 * compartment, stand group and storey designation, and the kind of table decides which fields of
 * that storey take its area, volume or count. Rows for the same storey add up.
 */
#include "moventa/EvidenceTables.h"

#include "MoventaModules.h"
#include "db/Query.h"
#include "db/SqlNames.h"
#include "forest/PlanHierarchy.h"
#include "framework/RefusedRows.h"
#include "framework/Utilities.h"
#include "moventa/ConversionFrame.h"
#include "moventa/MainWindow.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/IniFiles.h"
#include "rtl/Numbers.h"
#include "steps/DivisionSteps.h"
#include "store/StoreDialogs.h"
#include "unit/LesniCelek.h"
#include "unit/LuvenaNacti.h"

using moventa::Progress;

namespace {

// The kind selects the fields AddRow fills, so a new kind needs both an entry in kEvidenceTables
// and a case there.
enum class TEvidence { MytTez, Probir, Prorez, Zales };
const struct {
  TEvidence Kind;
  const char* File;
} kEvidenceTables[] = {{TEvidence::MytTez, "LHE_MYT_TEZ.DB"},
                       {TEvidence::Probir, "LHE_Probir.DB"},
                       {TEvidence::Prorez, "LHE_Prorez.DB"},
                       {TEvidence::Zales, "LHE_Zales.DB"}};

// An area or volume as the tables write it: either decimal separator.
double EvidenceNumber(const std::string& text) {
  // "12,5" is read as 12.5, but "1.234,5" turns into "1.234.5" and throws, with the original text
  // in the message. Thousands separators are therefore not accepted.
  std::string t = rtl::Trim(text);
  for (char& c : t)
    if (c == ',') c = '.';
  double value = 0;
  if (!rtl::TryStrToFloat(t, value, '.')) throw EConvertError(rtl::NotAFloatText(text));
  return value;
}

// Rows of one species share one element, so their volumes add up in it. A new element is fetched
// through Current right after it is added, before anything else can change which one is current.
TDrevina* SpeciesRow(TEtaz& storey, const std::string& code) {
  if (TDrevina* row = storey.FindDrevina(code)) return row;
  const std::string abbreviation = RemoveSpaces(code);
  storey.GetDrevinaMN()->SetNovyPrvekVzdy(abbreviation);
  TDrevina* row = storey.GetDrevinaMN()->Current();
  row->DR_ZKR = abbreviation;
  return row;
}

TZalesneni* AfforestationRow(TEtaz& storey, const std::string& code) {
  if (TZalesneni* row = storey.FindZalesneni(code)) return row;
  const std::string species = RemoveSpaces(code);
  storey.GetZalesneniMN()->SetNovyPrvekVzdy(species);
  TZalesneni* row = storey.GetZalesneniMN()->Current();
  row->SetZAL_DR(species);
  return row;
}

// The storey of a row: compartment, group in the compartment's first stand,
// storey; nullptr after the message of the first that is missing.
TEtaz* StoreyOfRow(TOddeleni& division, db::TDataSet& row) {
  const std::string dil = row.FieldByName("DILEC").AsString();
  TDilecMN* compartments = division.GetDilecMN();
  // Setting the name does not by itself prove that such a compartment exists, so membership is
  // checked before the element is used.
  compartments->SetJmenoAktualnihoPrvku(dil);
  TDilec* compartment = compartments->Current();
  if (!compartment || !compartments->CurrentIsMember()) {
    TellRefused("V Oddeleni " + rtl::IntToStr(division.ODD) + " není dilec \"" + dil + "\"");
    return nullptr;
  }
  const std::string psk = row.FieldByName("PorSkup").AsString();
  // Only the first stand is searched. A compartment without stands ends in the same refusal, with
  // the compartment named in place of the stand.
  TPorost* stand = compartment->GetPorostMN()->At(0);
  TPorostniSkupina* group = stand ? stand->FindPorostniSkupina(NormalizePsk(psk)) : nullptr;
  if (!group) {
    TellRefused("V porostu " + (stand ? stand->GetCeleOznaceniKratce() : compartment->GetCeleOznaceniKratce()) +
                " není skupina \"" + psk + "\"");
    return nullptr;
  }
  const std::string etaz = row.FieldByName("Etaz").AsString();
  TEtaz* storey = group->FindEtaz(RemoveSpaces(NormalizeEtazNoZero(etaz)));
  if (!storey) TellRefused("Ve skupině " + group->GetCeleOznaceniKratce() + " není etaz \"" + etaz + "\"");
  return storey;
}

// Halves go to the even neighbour, and each row is rounded before it is added: two rows of 2,5
// contribute 2 + 2 = 4.
int32_t RoundedVolume(db::TDataSet& row) {
  return static_cast<int32_t>(rtl::RoundHalfEven(EvidenceNumber(row.FieldByName("LHE_Mnoz").AsString())));
}

void AddRow(TEvidence kind, TEtaz& storey, db::TDataSet& row) {
  // Converted for every kind, so an unreadable area throws before the storey is changed.
  const double area = EvidenceNumber(row.FieldByName("LHE_Plocha").AsString());
  switch (kind) {
    // The area adds up over the rows, while TO_ZPUSOB keeps the value of the last row, with "1"
    // standing in for a blank.
    case TEvidence::MytTez: {
      storey.TO_P += area;
      const std::string way = row.FieldByName("LHE_druh_tez").AsString();
      storey.TO_ZPUSOB = RemoveSpaces(way).empty() ? "1" : way;
      SpeciesRow(storey, row.FieldByName("LHE_Drev").AsString())->DR_TO += RoundedVolume(row);
      break;
    }
    case TEvidence::Probir:
      storey.TV_P += area;
      storey.TV_NAL = "1";
      SpeciesRow(storey, row.FieldByName("LHE_Drev").AsString())->DR_TV += RoundedVolume(row);
      break;
    // PRO_POC goes up by one for each row, whatever its area.
    case TEvidence::Prorez:
      storey.PRO_P += area;
      storey.PRO_NAL = "1";
      ++storey.PRO_POC;
      break;
    // From ZAL_P 0, a row with LHE_Podvyk 610 and area 0.50 gives 0.50. A second such row of 0.30
    // is left out, while a row of 0.30 with LHE_Podvyk 600 would raise it to 0.80.
    case TEvidence::Zales: {
      storey.SetZAL_DRUH("1");
      TZalesneni* planting = AfforestationRow(storey, row.FieldByName("LHE_Drev").AsString());
      // A later sub-activity adds nothing to a planting that has its area.
      if (row.FieldByName("LHE_Podvyk").AsInteger() <= 600 || planting->ZAL_P <= 0.005) {
        planting->ZAL_P += area;
        storey.SetZAL_DRUH("1");
      }
      break;
    }
  }
}

}  // namespace

// The remembered folder is used only while it exists; otherwise the user is asked, and an existing
// choice is remembered. An empty return means the failure has already been signalled, so the
// caller just stops.
std::string EvidenceFolder() {
  rtl::TIniFile rdz(LuvenaSettingsFile());
  std::string folder = rdz.ReadString("DATABASE", "SlozkaEvidenceLHE", "");
  if (!folder.empty() && rtl::DirectoryExists(folder)) return folder;
  folder = SelectDbTable(false, "C:\\", "Vyhledej adresář s tabulkami evidence LHE.");
  if (!rtl::DirectoryExists(folder)) {
    moventa::RoutineFailed();
    return {};
  }
  rdz.WriteString("DATABASE", "SlozkaEvidenceLHE", folder);
  return folder;
}

// A row whose storey is not found has been reported by StoreyOfRow and is skipped; the remaining
// rows still count.
void AddEvidenceToDivision(TOddeleni& division, const std::string& folder) {
  for (const auto& table : kEvidenceTables) {
    db::TQuery query;
    const std::string path = rtl::IncludeTrailingPathDelimiter(folder) + table.File;
    query.SQL.Add("select * from " + db::SqlLiteral(path));
    query.SQL.Add("where (ODDELENI=:odd)");
    query.SQL.Add("order by ODDELENI,DILEC");
    query.ParamByName("odd").SetAsString(rtl::IntToStr(division.ODD));
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
      if (TEtaz* storey = StoreyOfRow(division, query)) AddRow(table.Kind, *storey, query);
    query.Close();
  }
}

void LoadEvidenceTables(TLesniCelek& unit) {
  const std::string folder = EvidenceFolder();
  if (folder.empty()) return;
  TConversionFrame frame(unit);
  frame.HeaderLoad = TFrameHeaderLoad::LhcAndCodeTables;
  frame.ShowSaveProgress = true;
  frame.ProcessDivision = [&](TOddeleni& division) {
    // Has to precede AddEvidenceToDivision, which adds to the fields as it finds them; earlier
    // plans would otherwise be counted in.
    division.ClearPlannedInterventions();
    Progress(unit, "nacitám evidenci dřevin oddělení " + rtl::IntToStr(division.ODD));
    SrovnejDreviny(division);
    SmazXXXvv(division);
    AddEvidenceToDivision(division, folder);
  };
  // The stages are called singly so that the sets can be loaded between opening the source and the
  // target. If the target does not open, no division is processed.
  frame.OpenSource();
  moventa::LoadSetsWhenPresent(unit);
  if (!frame.OpenTarget()) return;
  frame.RunDivisionLoop();
  frame.Finish();
}

void BindEvidenceTables() {
  BindMoventaRoutine("ButNacEvid", [](TFPrev_hl& w) { LoadEvidenceTables(*w.Unit()); });
}
