// The workbook run over the unit's summary sets: the table of the 48
// entries, the registry of their layouts and the frame around each
// workbook (open, first save, sort, fill, save).
#include "statistics/SummaryWorkbooks.h"

#include <array>
#include <exception>

#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/OutputFolders.h"
#include "statistics/ExcelHelper.h"
#include "statistics/NamedRangeWorkbooks.h"
#include "statistics/ProtectionWorkbooks.h"
#include "statistics/SummarySet.h"
#include "statistics/TaskWorkbooks.h"
#include "statistics/TemplateRowWorkbooks.h"
#include "unit/LesniCelek.h"

namespace {

using S = TSummarySlot;
// TSummaryWorkbookRun::SaveAs builds the .xls path itself, deletes an older file and reports a
// failed save.
constexpr TWorkbookSave E = TWorkbookSave::Explicit;
// SaveAs leaves the whole save to ExcelSaveToVypocty.
constexpr TWorkbookSave H = TWorkbookSave::Helper;

// clang-format off
const TSummaryWorkbookEntry kEntries[kSummaryWorkbookCount] = {
    // #  template          output            set                            sort                      save  ** optional own
    {1,  "porPoKtg",       "porPoKtg",       S::PorostyPoKategoriich,       nullptr,                  E, true,  false, false},
    {2,  "SkOchrPrir",     "SkOchrPrir",     S::SkupinyOchrPrir,            nullptr,                  E, true,  false, false},
    {3,  "OchrPrSum",      "OchrPrSum",      S::PlochyOchrPrir,             nullptr,                  E, true,  false, false},
    {4,  "SoubPoKtg",      "SoubPoKtg",      S::EtazeDleKtgHS,              "NhsNktg",                E, false, false, false},
    // Relies on the order entry 4 left in the same set.
    {5,  "EtKtgHS",        "EtKtgHS",        S::EtazeDleKtgHS,              nullptr,                  E, false, false, false},
    {6,  "HS_LT",          "HS_LT",          S::PlochyLesnichTypu,          "CHS_LT",                 E, false, false, false},
    {7,  "OddOrgUr",       "OddOrgUr",       S::OddeleniPoOrgUrovnich,      "ORG1ORG2ODD",            E, false, false, false},
    {8,  "Pror",           "Pror",           S::ProbirkyVEtazich0,          nullptr,                  E, false, false, false},
    {9,  "ProrNal",        "ProrNal",        S::ProbirkyVEtazich1,          nullptr,                  E, false, false, false},
    {10, "Do40",           "Do40",           S::ProbirkyVEtazich2,          nullptr,                  E, false, false, false},
    {11, "Do40Nal",        "Do40Nal",        S::ProbirkyVEtazich3,          nullptr,                  E, false, false, false},
    {12, "Nad40",          "Nad40",          S::ProbirkyVEtazich4,          nullptr,                  E, false, false, false},
    {13, "Nad40Nal",       "Nad40Nal",       S::ProbirkyVEtazich5,          nullptr,                  E, false, false, false},
    {14, "VEL_TEZB",       "VEL_TEZB",       S::VelkeTezby,                 nullptr,                  E, false, false, false},
    {15, "DUV_TEZBVse",    "DUV_TEZBVse",    S::DuvodyTezbyVsechny,         nullptr,                  E, false, true,  false},
    {16, "DUV_TEZBPod80",  "DUV_TEZBPod80",  S::DuvodyTezbyPod80let,        nullptr,                  E, false, true,  false},
    {17, "DUV_TEZB1ha",    "DUV_TEZB1ha",    S::DuvodyTezbyVetsi1Ha,        nullptr,                  E, false, true,  false},
    {18, "MytZakm6",       "MytZakm6",       S::MytEtZakm6,                 "HSODDDILPOR",            E, false, false, false},
    {19, "Hol_vxyz",       "Hol_vxyz",       S::Holiny_vxyz,                nullptr,                  E, false, false, false},
    {20, "ZpZZasob",       "ZpZZasob",       S::ZpusobZjZasob,              "M_Z_ZASOBYOddDilPorPSK", E, false, false, false},
    {21, "VicEtSt1",       "VicEtSt1a",      S::ViceEtazStup1a,             nullptr,                  E, false, false, false},
    {22, "VicEtSt1",       "VicEtSt2a",      S::ViceEtazStup2a,             nullptr,                  E, false, false, false},
    {23, "VicEtSt1",       "VicEtSt3a",      S::ViceEtazStup3a,             nullptr,                  E, false, false, false},
    {24, "VicEtSt1",       "VicEtSt4a",      S::ViceEtazStup4a,             nullptr,                  E, false, false, false},
    {25, "DrevHmot",       "DrevHmot",       S::SeznDrevinHmotn,            nullptr,                  E, false, false, false},
    {26, "Prirusty",       "Prirusty",       S::PrirustyPoHS_ZvlSt_Ktg,     "KtgZvlStHs",             E, false, false, false},
    {27, "SKubTezDr",      "SKubTezDr",      S::KubikyTezbyDleDrevin,       nullptr,                  H, false, false, false},
    {28, "ukTV",           "ukTV",           S::UkolyTV,                    "NSpravaRevir",           H, false, false, false},
    {29, "ukolyTez",       "ukolyTez",       S::UkolyTezby,                 "NSpravaRevir",           H, false, false, false},
    {30, "ukTVdo40",       "ukTVdo40",       S::UkolyTVDo40,                "NSpravaRevir",           H, false, false, false},
    {31, "ukTVnad40",      "ukTVnad40",      S::UkolyTVNad40,               "NSpravaRevir",           H, false, false, false},
    {32, "ukPror",         "ukPror",         S::UkolyProrez,                "NSpravaRevir",           H, false, false, false},
    {33, "PLO",            "PLO",            S::PlochyPLO,                  nullptr,                  H, false, false, false},
    {34, "LVS",            "LVS",            S::PlochyLvs,                  "nLVS",                   H, false, false, false},
    {35, "Trof",           "Trof",           S::PlochyTrofickychRad,        nullptr,                  H, false, false, false},
    {36, "LT_LT",          "LT_LT",          S::PlochyLesnichTypuHolvek,    nullptr,                  H, false, false, false},
    {37, "CilHS",          "CilHSzLT",       S::PlochyCilHSzLT,             nullptr,                  H, false, false, false},
    {38, "CilHS",          "CilHSzHS",       S::PlochyCilHSzHS,             nullptr,                  H, false, false, false},
    {39, "plVek",          "plVek",          S::PlochyVEK_ST,               nullptr,                  H, false, false, false},
    {40, "PocJPRL",        "PocJPRL",        S::PlochyAPocetJPRL,           nullptr,                  H, false, false, false},
    {41, "plZAL_DR",       "plZAL_DR",       S::PlochyZAl_DRUH,             nullptr,                  H, false, false, false},
    {42, "PlVychZAs",      "PlVychZAs",      S::PlochyVychZasah,            nullptr,                  H, false, false, false},
    {43, "SkBzlJpOst",     "SkBzlJpOst",     S::PlochyORP_SK_BzlJpOst,      nullptr,                  H, false, false, false},
    {44, "KatParKod",      "KatParKod",      S::PlochyORP_KatParKod,        nullptr,                  H, false, false, false},
    // One workbook per threat zone: PlDrImiseA .. PlDrImiseD and PlDrImise.
    {45, "PlDrImise",      "PlDrImise",      S::PlochyDR_Imise,             nullptr,                  H, false, false, true},
    {46, "Loupani",        "Loupani",        S::PlochyDR_Loupani,           nullptr,                  H, false, false, false},
    {47, "VybLHPPazdur",   "VybLHPPazdur",   S::VybLHPPazdur,               nullptr,                  H, false, false, false},
    {48, "OrpFenKl",       "OrpFenKl",       S::PlochyORP_FenKlas,          "ORP_LES_OBL",            H, false, false, false},
};
// clang-format on

const char* const kNoConnection = "Sestavy nebudou uloženy v XLS. Nepodařilo se navázat spojení sExcelem";

// Indexed by the entry number itself, 1 to 48, hence the one extra element; slot 0 stays unused.
// The elements start empty, and an entry whose slot is empty is passed over by the run.
std::array<TSummaryWorkbookLayout, kSummaryWorkbookCount + 1>& Layouts() {
  static std::array<TSummaryWorkbookLayout, kSummaryWorkbookCount + 1> layouts{};
  return layouts;
}

// The layouts this library builds, registered once (a test may replace or
// remove one afterwards).
void RegisterBuiltLayouts() {
  static bool done = false;
  if (done) return;
  // Registration runs on the first lookup only, so a layout replaced after that lookup stays
  // replaced. One registered before it is overwritten if the same number is among those registered
  // here.
  done = true;
  RegisterTemplateRowWorkbooks();
  RegisterNamedRangeWorkbooks();
  RegisterTaskWorkbooks();
  RegisterProtectionWorkbooks();
}

std::string TemplatePath(const TSummaryWorkbookEntry& entry) {
  // The path comes from the template name, not from the output: entries 21 to 24 all open VicEtSt1
  // and differ only in their set and in the name they are saved under.
  return ExcelTemplateName("sablony", entry.Template);
}

// The run ends here (after its message has been shown).
struct TRunEnded {};

// The frame of one workbook around its layout.
void WriteEntry(TSummaryWorkbookRun& run, TSouhrnnaMnozina& set, TSummaryWorkbookLayout layout) {
  const TSummaryWorkbookEntry& entry = run.Entry;
  // An optional template that is not there skips its entry without a message; for the other
  // entries the attempt to open it decides.
  if (entry.OptionalTemplate && !rtl::FileExists(ExcelFileName(TemplatePath(entry)))) return;
  // Such a layout opens and saves its workbooks itself, so neither the opening, the sort nor the
  // save below applies. Entry 45 does this once for each threat zone that has rows: zone A is
  // saved as PlDrImiseA, the empty zone as PlDrImise.
  if (entry.OwnWorkbooks) {
    layout(run, set);
    return;
  }
  if (entry.Number == 1) {
    try {
      run.OpenTemplate();
    } catch (const EWorkbookMissing&) {
      // This handler stands before the general one so that a missing workbook is passed on as it
      // is and not reported as a failed connection.
      throw;
    } catch (const std::exception&) {
      rtl::ShowMessage(kNoConnection);
      // TRunEnded does not derive from std::exception, so handlers for that type let it through;
      // it ends the loop in WriteSummariesToExcel, and the remaining entries are not written.
      throw TRunEnded{};
    }
  } else {
    run.OpenTemplate();
  }
  // The sort must come before the layout, because some layouts find their groups by comparing
  // neighbouring rows: WriteTaskWorkbook closes a district when the next row names another one.
  // The new order stays in the set for later entries of the same slot.
  if (entry.SortProperty) set.SortByProperty(entry.SortProperty, true);
  layout(run, set);
  run.SaveAs(entry.Output);
}

}  // namespace

const TSummaryWorkbookEntry* SummaryWorkbookEntries() { return kEntries; }

// The number counts from 1 and is not checked, so the caller must keep it within 1 to 48. It also
// needs the table to stay in number order: 28 gives kEntries[27].
const TSummaryWorkbookEntry& SummaryWorkbookEntry(int number) { return kEntries[number - 1]; }

void RegisterSummaryWorkbookLayout(int number, TSummaryWorkbookLayout layout) {
  // A number outside the table is ignored. Within it the last registration wins, and an empty
  // layout takes the entry out of the run.
  if (number < 1 || number > kSummaryWorkbookCount) return;
  Layouts()[static_cast<size_t>(number)] = layout;
}

TSummaryWorkbookLayout SummaryWorkbookLayout(int number) {
  // The built layouts must be in place before the slot is read, or the first lookup would find it
  // empty.
  RegisterBuiltLayouts();
  // A number outside the table gives the same answer as an entry without a layout.
  if (number < 1 || number > kSummaryWorkbookCount) return nullptr;
  return Layouts()[static_cast<size_t>(number)];
}

void TSummaryWorkbookRun::OpenTemplate() const {
  ExcelOpenWorkbook(TemplatePath(Entry), true);
  // The workbook is saved under the working name zzz before the layout writes its first cell;
  // SaveAs later gives it the output name.
  ExcelSaveToVypocty(DataDir, "zzz");
}

void TSummaryWorkbookRun::SaveAs(const std::string& output) const {
  if (Entry.Save == TWorkbookSave::Helper) {
    ExcelSaveToVypocty(DataDir, output);
    return;
  }
  const std::string folder = rtl::OutputFolder(DataDir, "vypocty");
  // Without an output folder the workbook stays unsaved and nothing is shown here.
  if (folder.empty()) return;
  const std::string name = folder + "\\" + output + ".xls";
  // Two forms of the name are in use: Excel saves under name, while the check, the deletion and
  // the message take the form that ExcelFileName returns.
  const std::string file = ExcelFileName(name);
  if (rtl::FileExists(file)) rtl::DeleteFile(file);  // a failure shows in the save
  // A failed save is shown and goes no further, so the run carries on with the next entry.
  try {
    ExcelSaveAs(name);
  } catch (const std::exception&) {
    // The starred wording belongs to entries 1 to 3, the ones with that flag set in the table.
    rtl::ShowMessage(std::string(Entry.StarredMessage ? "Nepodařilo se uložení do souboru ** "
                                                      : "Nepodařilo se uložení do souboru ") +
                     rtl::ShownPath(file));
  }
}

void ReloadFirstDivision(TLesniCelek& unit) { unit.ReloadDivisions(); }

void WriteSummariesToExcel(TLesniCelek& unit) {
  // A refused vypocty is told here once, not at every workbook's save.
  if (rtl::OutputFolder(unit.GetZdrojNazev(), "vypocty").empty()) return;
  try {
    // Workbooks are closed only when an Excel object is already assigned. If that fails, the run
    // ends here, before anything is loaded or reloaded.
    if (VarIsAssigned(ExcelApplication)) ExcelCloseAllWorkbooks();
  } catch (const std::exception&) {
    rtl::ShowMessage(kNoConnection);
    return;
  }
  // These two sources load their data before the divisions are reloaded; a unit read in another
  // way goes straight to the reload.
  if (unit.JakBylNacten == "Silvarex97-Paradox") unit.LoadLHCFromOvr();
  else if (unit.JakBylNacten == "Silvarex98-Paradox") unit.LoadLHCFromOvr98();
  ReloadFirstDivision(unit);

  const std::string dataDir = unit.GetZdrojNazev();
  try {
    // The entries must run in table order, since entry 5 uses the sort made by entry 4.
    for (const TSummaryWorkbookEntry& entry : kEntries) {
      TSummaryWorkbookLayout layout = SummaryWorkbookLayout(entry.Number);
      if (!layout) continue;
      TSouhrnnaMnozina* set = GetSummarySet(unit, entry.Slot);
      // ProvadetVypocet also governs WriteTable, so a set that is switched off gets neither a
      // table nor a workbook.
      if (!set || !set->ProvadetVypocet) continue;
      // Each entry gets a run of its own, which carries the unit, the data folder and the table
      // entry to the layout.
      TSummaryWorkbookRun run(unit, dataDir, entry);
      WriteEntry(run, *set, layout);
    }
  } catch (const TRunEnded&) {
  }
}
