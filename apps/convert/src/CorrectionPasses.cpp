// The correction passes, their switches, and the area passes from the GIS
// area tables.
#include "moventa/CorrectionPasses.h"

#include <map>
#include <memory>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/TextFunctions.h"
#include "framework/TypeElements.h"
#include "framework/Utilities.h"
#include "MoventaModules.h"
#include "moventa/ConversionFrame.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Numbers.h"
#include "rtl/Text.h"
#include "steps/DivisionSteps.h"
#include "steps/StepTable.h"
#include "store/Ovr98.h"
#include "store/Ovr98RowIO.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"
#include "unit/LuvenaNacti.h"
#include "unit/TabulkuDoOdd.h"

// Search state carried from one division to the next. A pass sets the flag of its table to true
// before its division loop. After each search ImportFromGis sets it to false when the division was
// found and to true when it was not, and the next search receives that value. As globals the flags
// outlive a pass, so each pass has to set its own again.
bool SearchP0110Switch = false;
bool SearchP0135Switch = false;

// ---------------------------------------------------------------- switches

namespace {

// The one store of switch values, shared by the dialog and the passes and kept for as long as the
// program runs. It starts empty, and a name that was never set counts as off.
std::map<std::string, bool>& Switches() {
  static std::map<std::string, bool> switches;
  return switches;
}

}  // namespace

// The names in the order of the step table, with Ch_UlOdkor last. The dialog lays out its boxes
// from this list, so the order here is the order on the screen. The list is built on the first
// call and the same vector is returned afterwards, which lets callers keep references into it.
const std::vector<std::string>& CorrectionSwitchNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const TSwitchStep& s : SwitchSteps()) n.push_back(s.Switch);
    n.push_back("Ch_UlOdkor");
    return n;
  }();
  return names;
}

// An unknown or never set name reads as false. Using find instead of the index operator keeps a
// mere question from adding an entry.
bool CorrectionSwitch(const std::string& name) {
  auto it = Switches().find(name);
  return it != Switches().end() && it->second;
}

// Accepts any name without checking it against the list, so a misspelt one is stored but switches
// nothing on.
void SetCorrectionSwitch(const std::string& name, bool value) {
  Switches()[name] = value;
  // Ch_UlOdkor has no row in StepSequence. It works through this global instead, which therefore
  // has to follow each change of the switch; writing to the map directly would leave the two
  // apart.
  if (name == "Ch_UlOdkor") UlozitObjemyBezKury = value;
}

// Goes through SetCorrectionSwitch rather than emptying the map, so that UlozitObjemyBezKury is
// turned off as well.
void ResetCorrectionSwitches() {
  for (const std::string& name : CorrectionSwitchNames()) SetCorrectionSwitch(name, false);
}

// ---------------------------------------------------------------- the GIS area load

namespace {

// A pass that ends at a division: the importer's selection items do not fit
// the table. The frame frees both modules; no backup question follows.
struct TPassEnded {};

// Suffixes that select one table's group of sections in its settings file. With this one, the
// selection items are read from "PolozkyVyberu_P0110_skupina".
const char* const kP0110Sections = "_P0110_skupina";
const char* const kP0135Sections = "_P0135_skupina";

// Creates the importer and checks its settings file. On a failure it tells the user, reports the
// routine as failed and returns null, so a caller only has to stop. The section names must be set
// before ReadSettings is called.
std::unique_ptr<TTabulkuDoOdd> MakeImporter(const std::string& iniName, const std::string& suffix) {
  auto importer = std::make_unique<TTabulkuDoOdd>();
  importer->cestaNaIniFile = AppFolder() + iniName;
  importer->PolozkyVyberuSection = "PolozkyVyberu" + suffix;
  importer->podminkypolozekVyberuSection = "podminkypolozekVyberu" + suffix;
  importer->plnenePolozkyVObjektechSection = "plnenePolozkyVObjektech" + suffix;
  importer->naplneniPolozekSection = "naplneniPolozek" + suffix;
  // A missing file, or one that fills nothing, ends the pass as a wrong one.
  const bool present = rtl::FileExists(importer->cestaNaIniFile);
  if (present) importer->ReadSettings();
  // The order of the tests matters: the item list exists only after the settings were read and may
  // be null, so it is tested before its contents are looked at, and the fill section is checked
  // last.
  if (!present || !importer->FilledItems() || importer->FilledItems()->Items().empty() ||
      !importer->CheckFillSection()) {
    rtl::ShowMessage("V souboru " + importer->cestaNaIniFile + " není v pořádku připojení na tabulku. ");
    moventa::RoutineFailed();
    return nullptr;
  }
  return importer;
}

// Tells whether the settings mention an item among the filled ones. It looks for the text anywhere
// in the name or the value of a line and ignores case, so "pridejcislo_tel" matches, and so would
// a longer name that contains it. Without a list the answer is false.
bool FillsItem(TTabulkuDoOdd& importer, const std::string& item) {
  TStringListElement* filled = importer.FilledItems();
  if (!filled) return false;
  const std::string wanted = rtl::AnsiUpperCase(item);
  for (TElement* e : filled->Items())
    if (auto* line = dynamic_cast<TStringElement*>(e)) {
      if (rtl::AnsiUpperCase(line->GetName()).find(wanted) != std::string::npos ||
          rtl::AnsiUpperCase(line->GetValue()).find(wanted) != std::string::npos)
        return true;
    }
  return false;
}

// The preparations of a division before its areas are loaded from P0110.
void PrepareForP0110(TTabulkuDoOdd& importer, TOddeleni& division) {
  // Cleared only when the settings fill this item again from the table; otherwise the division
  // keeps what it has.
  if (FillsItem(importer, "PridejCislo_TEL")) division.ClearNasobnyVlastnik();
  bool flag = false;
  SetColoursFromZpZad(division, flag);
  DoplnBarvyDleMZZasoby(division);
  division.NastavMenitPlochy();
  division.SpoctiPodil_TO_P();
}

// One division's rows of P0110 (or P0135) imported by the importer.
void ImportFromGis(TTabulkuDoOdd& importer, TOddeleni& division, bool p0135) {
  // The finder lives only for this call, while the importer is used for all divisions. The
  // importer must therefore not keep the finder's queries or the division after the return, which
  // is why both pointers are set to null on the way out.
  tLuvenaNacti finder;
  const std::string number = rtl::IntToStr(division.ODD);
  // A reference, so the assignments below change the global flag and the next division's search
  // sees the result.
  bool& search = p0135 ? SearchP0135Switch : SearchP0110Switch;
  const bool found = p0135 ? finder.VyhledejP0135(division.ODD, search)
                           : finder.VyhledejP0110(division.ODD, "", "", "", search, 0);
  if (found) {
    search = false;
  } else {
    // A division that is not in the table is reported, but the pass goes on with it and with the
    // divisions after it.
    rtl::ShowMessage("Oddělení \"" + number + "\" neni v " + (p0135 ? "P0135." : "P0110."));
    search = true;
  }
  importer.LOdd = &division;
  // The casts give both arms of the conditional the same pointer type, the common base class of
  // the queries.
  importer.TabHodnot = p0135 ? static_cast<db::TDataSet*>(finder.GetQ_P0135())
                             : static_cast<db::TDataSet*>(finder.GetQ_P0110());
  importer.cestaNaTabulku = finder.AdresarLuveny;
  // Can only be checked once the table and its path are set above. A mismatch comes from the
  // settings and not from this division, so the whole pass is ended instead of going on to the
  // next one.
  if (!importer.CheckSelectionItems()) {
    rtl::ShowMessage("V souboru " + importer.cestaNaIniFile + " není v pořádku připojení na tabulku " +
                     finder.AdresarLuveny);
    // The pointers are cleared before the throw, because the finder is destroyed as the exception
    // leaves this function while the importer lives on in the pass.
    importer.TabHodnot = nullptr;
    importer.LOdd = nullptr;
    throw TPassEnded{};
  }
  if (!p0135) {
    // P0110 needs two rounds: elements are first created from this second query, and then the
    // importer is pointed back at the main query for the import of the rows. P0135 skips the
    // creation.
    importer.TabHodnot = finder.GetQ_P0110BzlJineOst();
    importer.CreateElementsFromTable(0);
    // The creation leaves the value table closed: search it again (a
    // division the table lacks was reported already).
    if (found) finder.VyhledejP0110(division.ODD, "", "", "", false, 0);
    importer.TabHodnot = finder.GetQ_P0110();
  }
  importer.ImportRow(1, 0, "", "", "");
  importer.ImportAllRows();
  importer.TabHodnot = nullptr;
  importer.LOdd = nullptr;
}

// Loads areas for all divisions from one of the two tables. The frame is set up with callbacks
// first, then opened, then run. The importer is created once and shared by all divisions through
// the callback, so it has to exist until the loop has ended.
void AreaPass(TLesniCelek& unit, bool p0135) {
  unit.BezBarev = false;
  TConversionFrame frame(unit);
  frame.ReadLowerLimits = true;
  frame.NumberedCopy = true;
  frame.UpgradeTarget = [&](TOvr98& target) {
    // Only the P0110 load may add columns to the target, and each set is added only for the
    // version of the data that asks for it.
    if (p0135) return;
    if (unit.GetLHC()->VerzeProVorna) target.AddColumnsFace();
    if (target.VerzeProNarodniPark) target.AddColumnsPrirStan();
  };
  // Wrong settings end the pass before any directory is opened.
  auto importer = p0135 ? MakeImporter("P0135NAC.INI", kP0135Sections) : MakeImporter("P0110NAC.INI", kP0110Sections);
  if (!importer) return;
  frame.OpenSource();
  // Nothing has been changed in any division at this point, so the pass can simply return.
  if (!frame.OpenTarget()) return;
  (p0135 ? SearchP0135Switch : SearchP0110Switch) = true;
  frame.ProcessDivision = [&](TOddeleni& division) {
    if (p0135) {
      // For P0135 the old values are cleared before the import, and ApplyP0135 works on the
      // division only after all rows are in. Moving either call across the import would drop the
      // imported values or apply them too early.
      division.NastavMenitPlochy();
      division.ClearTO_P_P0135();
    } else {
      PrepareForP0110(*importer, division);
    }
    ImportFromGis(*importer, division, p0135);
    if (p0135) division.ApplyP0135();
  };
  try {
    frame.RunDivisionLoop();
  } catch (const TPassEnded&) {
    // Returns without Finish. The importer was declared after the frame, so it is destroyed first,
    // the same order as in the normal ending below.
    return;
  }
  importer.reset();
  frame.Finish();
}

// ---------------------------------------------------------------- the step sequence

enum : uint8_t { kFirst = 1, kSecond = 2, kBoth = 3 };

// One entry of the step order. Passes is a bit mask: kBoth is 3, that is 1 | 2, so it matches
// either pass. The first pass is the plain correction and the second is the one that loads P0110;
// a run takes one of them, not both in turn.
struct TSequenceRow {
  const char* Switch;  // nullptr: the stock balance, always
  const char* FirstLine;
  const char* SecondLine;
  uint8_t Passes;
};

// The order in which steps change a division, which differs in places between the passes. Such a
// step has two rows: Ch_DopMZD1 comes before the stock balance in the first pass and after it in
// the second, and Ch_DopProb and Ch_OpravBonitu likewise change places with a neighbour.
// Ch_barDleMZjZas has a row for both passes and a later one for the first, so the first pass runs
// it twice.
const std::vector<TSequenceRow>& StepSequence() {
  static const std::vector<TSequenceRow> rows = {
      {"Ch_SpravOdkor", "Upravuji odkornenna data , oddělení ", nullptr, kBoth},
      {"CH_UprPocObn", "Upravuji POC_OBNOVY na 1 , oddělení ", nullptr, kBoth},
      {"Ch_SrDrDleZast", "Srovnávám dřevin oddělení ", nullptr, kBoth},
      {"Ch_SrDrZalDleZast", "Srovnávám zalesneni oddělení ", nullptr, kBoth},
      {"Ch_DoplnKateg", "Doplňuju kateg oddělení ", nullptr, kBoth},
      {"Ch_DoplnOchrPrir", "Doplňuju OchrPrir oddělení ", nullptr, kBoth},
      {"Ch_DoplnPoznDleKtgPor", "Doplňuju PoznamkuDleKategPor oddělení ", nullptr, kBoth},
      {"Ch_OchrProTelvava", "Doplňuju ochProTelvava oddělení ", nullptr, kBoth},
      {"Ch_DoplnZvlST", "Doplňuju zvlSt oddělení ", nullptr, kBoth},
      {"Ch_majitelNa9Mist", " MajitelNa9Mist ", nullptr, kBoth},
      {"Ch_ORG_UR3Na1", " UpravORG_UROVEN3NaJednoMisto ", nullptr, kBoth},
      {"Ch_ZvlStBezModr", "Doplňuju zvlSt bez modr oddělení ", nullptr, kBoth},
      {"Ch_DuvTez4a6", "OpravDuvodTez0Ml80LetNa4a6 , oddělení ", nullptr, kBoth},
      {"Ch_ZvlSTBezVsech", "DoplnZvlSTBezSmazaniVsech  oddělení ", nullptr, kBoth},
      {"Ch_barDleMZjZas", "Doplňuju barDleMZjZas oddělení ", nullptr, kBoth},
      {"Ch_ImisVorna", "Doplňuju ImisVorna oddělení ", nullptr, kBoth},
      {"Ch_ImisVorna1", "Doplňuju ImisVorna1 oddělení ", nullptr, kBoth},
      {"Ch_ImisVorna2", "Doplňuju ImisVorna2 oddělení ", nullptr, kBoth},
      {"Ch_ImisVorna3", "Doplňuju ImisVorna3 oddělení ", nullptr, kBoth},
      {"CH_DopORPzKU", "Doplňuju ORPzKU oddělení ", nullptr, kBoth},
      {"Ch_SmazKubProbNad40", "Mažu kubíky probirky nad 40. oddělení ", "Mažu kubíky probirky nad 40 let. Oddělení ",
       kBoth},
      {"Ch_SmazKubProbKdyzProcTO", "Mažu kubíky probirky tam, kde je procento těžby ", nullptr, kBoth},
      {"Ch_DoplnTer_typDleLT", "Doplňuju Ter_typ dle LT ", nullptr, kBoth},
      {"Ch_DoplnStareOznDoPSK_text", "Doplňuju Stare ozn. do PSK_text ", nullptr, kBoth},
      {"Ch_SmazKubProbMimPtObl", "Mažu kubíky probirky. oddělení ", nullptr, kBoth},
      {"Ch_SmazKubProbMim7_56", "Mažu kubíky probirky. oddělení ", nullptr, kBoth},
      {"Ch_SmazKubProbVcPtObl", "Mažu kubíky probirky. oddělení ", nullptr, kBoth},
      {"Ch_SmazXXXvv", "Mažu XXXvv oddělení ", nullptr, kBoth},
      {"Ch_smazRovnaSe", "Mažu \"=\" v oddělení ", nullptr, kBoth},
      {"Ch_HSdleRavlin", "UpravHSdlePHS a podmínek ", nullptr, kBoth},
      {"Ch_PocObnObmytObn", "UpravPocObnObmytObnDdleRavlin ", nullptr, kBoth},
      {"Ch_HospZpDleHS", "UpravHosp_zp_dleHSRavlin ", nullptr, kBoth},
      {"Ch_Dendrix", "Upravuji Dendrixu ", nullptr, kBoth},
      {"Ch_SmazMZD", "Mažu MZD ", nullptr, kBoth},
      {"Ch_plHolDoZal", "Doplňuju hol. do zal. ", nullptr, kBoth},
      {"Ch_plTODoZal", "Doplňuju TO do zal. ", nullptr, kBoth},
      {"Ch_PlProbir", "Doplňuju plochy probirek. ", nullptr, kBoth},
      {"Ch_DopMZD1", "Doplňuju MZD ", nullptr, kFirst},
      {nullptr, nullptr, nullptr, kBoth},
      {"Ch_DopMZD1", nullptr, "Doplňuju MZD ", kSecond},
      {"Ch_DOPMzdModr", "Doplňuju MZDmodr ", "Doplňuju MZD ", kBoth},
      {"Ch_Zona2AB", nullptr, nullptr, kBoth},
      {"Ch_Zona2C", nullptr, nullptr, kBoth},
      {"Ch_DopProb", nullptr, nullptr, kFirst},
      {"Ch_TVkromeInduktivnichATezeb", nullptr, nullptr, kBoth},
      {"Ch_DopProb", nullptr, nullptr, kSecond},
      {"Ch_KubikyDoTV", nullptr, nullptr, kBoth},
      {"Ch_KubikyDoTVBezModrych", nullptr, nullptr, kBoth},
      {"Ch_KubTVvDeduk", nullptr, nullptr, kBoth},
      {"Ch_KubTVvDedukmPP", nullptr, nullptr, kBoth},
      {"Ch_KubTVvDedukmPPVrtek", nullptr, nullptr, kBoth},
      {"Ch_OpravBonitu", nullptr, nullptr, kFirst},
      {"Ch_PsEtaz_PP", nullptr, nullptr, kBoth},
      {"Ch_OpravBonitu", nullptr, nullptr, kSecond},
      {"Ch_PsHaZasoby", nullptr, nullptr, kBoth},
      {"Ch_PsCelkZasoby", nullptr, nullptr, kBoth},
      {"Ch_PsPodil_EtAEtaz_PS", nullptr, nullptr, kBoth},
      {"Ch_OznPSKzEt", nullptr, nullptr, kBoth},
      {"Ch_tezbyCele", nullptr, nullptr, kBoth},
      {"Ch_tezbyDrBile", nullptr, nullptr, kBoth},
      {"Ch_Probir100", nullptr, nullptr, kBoth},
      {"Ch_UbNulyvPsk", nullptr, nullptr, kBoth},
      {"Ch_VypZasob", nullptr, nullptr, kBoth},
      {"Ch_zm9KUdle3q2002", nullptr, nullptr, kBoth},
      {"Ch_TskZTerTyp", nullptr, nullptr, kBoth},
      {"Ch_ORP", nullptr, nullptr, kBoth},
      {"Ch_KUaORP", nullptr, nullptr, kBoth},
      {"Ch_LTsModr", nullptr, nullptr, kBoth},
      {"Ch_LTBezModr", nullptr, nullptr, kBoth},
      {"Ch_LVSsModr", nullptr, nullptr, kBoth},
      {"Ch_LVSBezModr", nullptr, nullptr, kBoth},
      {"Ch_SLTsModr", nullptr, nullptr, kBoth},
      {"Ch_SLTBezModr", nullptr, nullptr, kBoth},
      {"Ch_DoplnPLTzLT", "Doplňuju DoplnPLTzLT oddělení ", nullptr, kBoth},
      {"Ch_DoplnPLTzLTPolmar", "Doplňuju DoplnPLTzLTPolmar oddělení ", nullptr, kBoth},
      {"Ch_DoplnCIL_HSzLT", "Doplňuju DoplnCIL_HSzLT oddělení ", nullptr, kBoth},
      {"Ch_Smaz0TO_NAL", "Doplňuju Smaz0TO_NAL oddělení ", nullptr, kBoth},
      {"Ch_PlVychEtaz", "Doplňuju PlVychEtaz oddělení ", nullptr, kBoth},
      {"Ch_DanDleKat", nullptr, nullptr, kBoth},
      {"Ch_barDleMZjZas", "Doplňuju barDleMZjZas oddělení ", nullptr, kFirst},
      {"Ch_Vymldub", "Doplňuju VymlDub  oddělení ", "", kBoth},
      {"Ch_PorDleDilce", "Doplňuju PorostyDleDilcu  oddělení ", nullptr, kBoth},
      {"Ch_DilceKPor", "Doplňuju PorostyDleDilcu  oddělení ", nullptr, kBoth},
  };
  return rows;
}

// The chosen steps on one division, in the sequence's order.
void RunSteps(TLesniCelek& unit, TMemo& memo, TOddeleni& division, TStepArguments& arguments, uint8_t pass) {
  const std::string number = rtl::IntToStr(division.ODD);
  for (const TSequenceRow& row : StepSequence()) {
    // A row with mask 1 gives 1 & 2 = 0 in the second pass and is passed over.
    if (!(row.Passes & pass)) continue;
    // The balance depends on no switch. It shows the stocks as the steps above it have left them,
    // so moving this row changes the figures in the protocol.
    if (!row.Switch) {
      TBilanceZasob sums;
      BilanceZasob(division, sums);
      memo.Lines().Add(BilanceZasobRadek(division.ODD, sums));
      continue;
    }
    if (!CorrectionSwitch(row.Switch)) continue;
    // The second pass writes the first pass's line unless it has its own
    // ("" for none).
    const char* line = pass == kSecond && row.SecondLine ? row.SecondLine : row.FirstLine;
    // Null and "" both mean no status text. In the second pass Ch_SmazMZD has no line of its own
    // and shows the first one, Ch_Vymldub has "" and stays silent, and Ch_DopProb has none in
    // either pass.
    if (line && *line) ShowStatusText(line + number, unit.ProgressEdit);
    // The result is used without a test, so each switch named in StepSequence must also be in the
    // step table. A step that is only in the table gets a box in the dialog but is not run from
    // here.
    FindSwitchStep(row.Switch)->Run(division, arguments);
  }
}

// Opens the source's table of the 2001 cadastral codes when its switch is on;
// when it cannot be opened the switch is cleared for this pass and later ones.
void Open2001Table(TConversionFrame& frame) {
  if (!CorrectionSwitch("Ch_zm9KUdle3q2002")) return;
  bool opened = false;
  // An exception and a table that stays inactive are treated alike: neither stops the pass, it
  // only loses this one correction.
  try {
    frame.Source()->tb2001ku3q852.Open();
    opened = frame.Source()->tb2001ku3q852.Active();
  } catch (const std::exception&) {
    opened = false;
  }
  if (!opened) {
    rtl::ShowMessage("Nelze otevřít tabulku 2001ku3q852.DB. Nebude změněno 9 míst KU dle 2001 KU3q.");
    // Clearing the shared switch also keeps the step from running, its table from being handed
    // over and the closing at the end from being tried. The dialog will show the box unticked next
    // time.
    SetCorrectionSwitch("Ch_zm9KUdle3q2002", false);
  }
}

// Whether the division has a compartment of its own. The 1998 reader gives a
// division without compartment rows the stand-in compartment "-" with the
// empty stand "-"; that alone is no compartment.
bool HasCompartments(TOddeleni& division) {
  // One real item is enough for true. A compartment "-" whose stand "-" has four empty lists gives
  // false, while the same compartment with a stand "A", or with a single group under stand "-",
  // gives true.
  for (TElement* c : division.GetDilecMN()->Prvky()) {
    auto* compartment = dynamic_cast<TDilec*>(c);
    if (!compartment) continue;
    // Trimmed, so a name padded with blanks still compares equal to "-".
    if (rtl::Trim(compartment->DIL) != "-") return true;
    for (TElement* p : compartment->GetPorostMN()->Prvky()) {
      auto* stand = dynamic_cast<TPorost*>(p);
      if (!stand) continue;
      if (rtl::Trim(stand->POR) != "-" || stand->GetPorostniSkupinaMN()->GetPocetPrvku() > 0 ||
          stand->GetBezlesiMN()->GetPocetPrvku() > 0 || stand->GetJinyPozemekMN()->GetPocetPrvku() > 0 ||
          stand->GetOstatniMN()->GetPocetPrvku() > 0)
        return true;
    }
  }
  return false;
}

// Runs the chosen steps over all divisions, in one of two forms. The plain form reads the headers
// with the code tables and works on the division as loaded; the P0110 form first imports areas
// into each division. Both end in RunSteps with the same arguments and differ there only in the
// pass mask.
void CorrectionPass(TLesniCelek& unit, TMemo& memo, bool p0110) {
  memo.Lines().Clear();
  unit.BezBarev = false;
  TConversionFrame frame(unit);
  frame.NumberedCopy = true;
  if (p0110) {
    frame.ReadLowerLimits = true;
    frame.HeaderLoad = TFrameHeaderLoad::LoadLHCFromOvr98;
  } else {
    frame.HeaderLoad = TFrameHeaderLoad::LhcAndCodeTables;
    frame.LoadManagementSets = true;
    frame.ShowSaveProgress = true;
    frame.RunUpgradeTables = false;
    frame.UpgradeTarget = [](TOvr98& target) {
      target.AddColumnsStareOzn();
      target.AddColumnsCilHS();
    };
    frame.StoreDivision = [](TOddeleni& division) { return HasCompartments(division); };
  }
  std::unique_ptr<TTabulkuDoOdd> importer;
  if (p0110) {
    // Wrong settings end the pass before any directory is opened.
    importer = MakeImporter("P0110NAC.INI", kP0110Sections);
    // MakeImporter has already shown the message and reported the failure.
    if (!importer) return;
  }
  frame.OpenSource();
  if (!frame.OpenTarget()) return;
  if (p0110) SearchP0110Switch = true;
  // Must come after OpenSource, since it uses the source's tables, and before the loop, since it
  // may clear the switch that the divisions are handled by.
  Open2001Table(frame);
  frame.ProcessDivision = [&](TOddeleni& division) {
    if (p0110) {
      // The areas are loaded before the steps run, so the corrections already work with the
      // imported values.
      PrepareForP0110(*importer, division);
      ImportFromGis(*importer, division, false);
    } else {
      ApplyForestModelOptions(*frame.Source(), *unit.GetLHC());
    }
    TOvr98& target = *frame.Target();
    TStepArguments arguments;
    // Handed over only while the switch is on; otherwise the argument keeps its initial value and
    // the step that needs it is skipped too.
    if (CorrectionSwitch("Ch_zm9KUdle3q2002")) arguments.Katastry2001 = &target.tb2001ku3q852;
    arguments.Katastry9_6 = &target.Tb9_6Win;
    arguments.Obce = &target.TbObce;
    RunSteps(unit, memo, division, arguments, p0110 ? kSecond : kFirst);
  };
  try {
    frame.RunDivisionLoop();
  } catch (const TPassEnded&) {
    return;
  }
  // If opening failed, the switch was cleared, so this closes the table only after a successful
  // opening.
  if (CorrectionSwitch("Ch_zm9KUdle3q2002") && frame.Source()) frame.Source()->tb2001ku3q852.Close();
  // The importer is released before the frame finishes, as it is on the early returns, where the
  // later declared object goes first.
  importer.reset();
  frame.Finish();
}

}  // namespace

// The flag chooses the table: false loads from P0110, true from P0135.
void LoadAreasP0110(TLesniCelek& unit) { AreaPass(unit, false); }
void LoadAreasP0135(TLesniCelek& unit) { AreaPass(unit, true); }

// The flag chooses the form of the pass: false runs the steps in the first order without an
// import, true imports P0110 and uses the second order.
void RunCorrectionPass(TLesniCelek& unit, TMemo& memo) { CorrectionPass(unit, memo, false); }
void RunCorrectionPassP0110(TLesniCelek& unit, TMemo& memo) { CorrectionPass(unit, memo, true); }
