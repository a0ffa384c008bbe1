/*
 * Supplies the rows of the statistics menus and turns a chosen row into the action that runs when
 * it is clicked. One table lists the items with parent menu, caption and, for items that open a
 * finished workbook, the file name and the message for a missing file; two smaller tables describe
 * the previews and the care plans. Names tie the three tables together, so an item is found by
 * comparing its text. StatisticsCommand picks the action, which then works on the window's current
 * unit and its folder vypocty. Computations that live elsewhere are reached through
 * FolimarkHandovers, and their items count as available only while the matching function is set.
 */
#include "folimark/StatisticsMenus.h"

#include "folimark/FVybHkPt.h"
#include "folimark/MzdProc.h"
#include "folimark/QuestionDialogs.h"
#include "folimark/StatisticsReports.h"
#include "codelists/CiselNerion.h"
#include "codelists/ManagementSets.h"
#include "forest/PlanHierarchy.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/OutputFolders.h"
#include "rtl/Process.h"
#include "statistics/ExcelHelper.h"
#include "statistics/RecognisedStandReports.h"
#include "ui/Controls.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

namespace {

// These are the parent names put into the item rows, so they must equal the names of the menus the
// rows hang under.
constexpr const char* kLcr = "MiSestavy";
constexpr const char* kXls = "MiSestavyXLS";
constexpr const char* kUkoly = "MiUkolyLHP";
constexpr const char* kUznane = "MiUznanePorosty";
constexpr const char* kPlanPece = "MiPlanPece";
// Shared by several items, including the special command for MiPosudekZavrel, so that a missing
// computation is reported in the same words.
constexpr const char* kUznane29 = "Nebyl proveden výpočet uznaných porostů dle vyhl č.29/2004 sb. ";
constexpr const char* kUznane44 = "Nebyl proveden výpočet uznaných porostů dle vyhl č.44/2010 sb. ";

// The care-plan items: the writer's hand-over and the final progress text.
struct TCarePlanItem {
  const char* Name;
  // A pointer to a member, not a copy of the function: the function is looked up again at each
  // use, so a hand-over set later is still found.
  std::function<bool(TLesniCelek&)> TFolimarkHandovers::*Writer;
  const char* Done;
};
// The names must match those in StatisticsMenuItems, because the care plan is found by comparing
// the two texts.
const TCarePlanItem kCarePlans[] = {
    {"MiPlanPeceVyh11", &TFolimarkHandovers::WriteCarePlanVyh11,
     "Plán péče dle vyhl. 60/2008 sb. upr. dle QZ kraje proveden v excelu"},
    {"MiPlanPeceProbirky", &TFolimarkHandovers::WriteCarePlan, "Plán péče proveden v excelu"},
    {"MiPlanPece2", &TFolimarkHandovers::WriteCarePlan2, "Plán péče proveden v excelu"},
    {"MiPlanPeceVyhl", &TFolimarkHandovers::WriteCarePlanVyhl, "Plán péče dle vyhl. 60/2008 sb. proveden v excelu"},
};

// The preview items: the layout, its table and what the item sets.
enum class TPreviewKind { Plain, ProbEt, KtgTotals, KtgDetail, PorKtg, Prirust, Permit, Tasks, Holar, Mzd, SetTable };
// Which optional texts are needed depends on Kind: ProbEt needs both Title and AreaHeader, the two
// Ktg kinds need Title, and Tasks accepts a null Title.
struct TPreviewItem {
  const char* Name;
  const char* Layout;
  const char* Table;
  TPreviewKind Kind = TPreviewKind::Plain;
  const char* Title = nullptr;
  const char* AreaHeader = nullptr;
};
using K = TPreviewKind;
// For most kinds Table is a file name inside the results folder. For SetTable and Mzd it is a key
// that PreviewItem compares, case included, to choose a table of the MZD module. StatisticsCommand
// keeps references to these rows, so the array must live as long as the commands do.
const TPreviewItem kPreviews[] = {
    {"MiMZDSestava", "TQRF_MZD", "MZD_Proc.db", K::Mzd},
    {"MiMZDdleHS", "TQRF_MZDHS", "MEL_DREV.DB", K::SetTable},
    {"MiNastaveniHS", "TQRF_HS", "TAB_HS.DB", K::SetTable},
    {"MiKategoriePorostu", "TQRFKtgPor", "KATEGPOR.DB", K::SetTable},
    {"MiOddPoRevirech", "TQRFOddOrU", "OddOrgUr.db"},
    {"MiPorPoKtg", "TQRFPorKtg", "PorPoKtg.db", K::PorKtg},
    {"MiProrCelkem", "TQRFProbEt", "pror.db", K::ProbEt, "Prořezávky celkem :", "Pl.prořezávky"},
    {"MiProrNal", "TQRFProbEt", "prorNal.db", K::ProbEt, "Naléhavé prořezávky :", "Pl.prořezávky"},
    {"MiDo40", "TQRFProbEt", "do40.db", K::ProbEt, "Probírky do 40 let celkem :", "Pl.probírky"},
    {"MiDo40Nal", "TQRFProbEt", "Do40Nal.db", K::ProbEt, "Naléhavé probírky do 40 let :", "Pl.probírky"},
    {"MiNad40", "TQRFProbEt", "Nad40.db", K::ProbEt, "Probírky nad 40 let celkem :", "Pl.probírky"},
    {"MiNad40Nal", "TQRFProbEt", "Nad40Nal.db", K::ProbEt, "Nalehavé probírky nad 40 let :", "Pl.probírky"},
    {"MiSoubPoKtg", "TQRF_ktgHS", "EtKtgHS.db", K::KtgTotals, "Hospodářské soubory po kategoriích"},
    {"MiPorDleHSKtg", "TQRF_ktgHS", "EtKtgHS.db", K::KtgDetail,
     "Por.skupiny a etáže po hospodářských souborech a kategoriích"},
    {"MiVelTez", "TQRFVelTez", "VEL_TEZB.db"},
    {"MiZakm6", "TQRF_Zakm6", "MytZakm6.db"},
    {"MiHol_xy", "TQRFHol_xy", "Hol_vxyz.db"},
    {"MiZpZZas", "TQRFZpZZas", "ZpZZasob.db"},
    {"MiEtSt1", "TQRF_EtSt1", "VicEtSt1a.db"},
    {"MiPrirust", "TQRF_Prirust", "Prirusty.db", K::Prirust},
    {"MiDuvTez", "TQRFDuvTez", "DUV_TEZBVse.db", K::Permit},
    {"MiDuvTezPod80", "TQRFDuvTezPod80", "DUV_TEZBPod80.db", K::Permit},
    {"MiDuvTez1Ha", "TQRFDuvTez1Ha", "DUV_TEZB1ha.db", K::Permit},
    {"MiUkoTez", "TQRFUkoTez", "ukolyTez.db", K::Tasks},
    {"MiUkDo40", "TQRFUkoVych", "ukDo40.db", K::Tasks, "Výpis úkolů LHP - probírky do 40 let"},
    {"MiUkNad40", "TQRFUkoVych", "ukNad40.db", K::Tasks, "Výpis úkolů LHP - probírky nad 40 let"},
    {"MiUkPror", "TQRFUkoVych", "UkPror.db", K::Tasks, "Výpis úkolů LHP - prořezávky"},
    {"MiUkTV", "TQRFUkoVych", "ukTV.db", K::Tasks, "Výpis úkolů LHP - výchova "},
    {"MiUkTVHolar", "TQRFUkVyHlr", "ukTV.db", K::Holar},
    {"MiZasDrVek", "TQRFZasDrVek", "KubTezDr.db"},
};

// The unit's folder vypocty, to write the results into or to read them;
// "" when it is refused (the user has been told).
std::string ResultsFolder(TLesniCelek& unit, rtl::OutputFolderUse use = rtl::OutputFolderUse::Write) {
  // The writing commands call this with the default use and look only at whether the result is
  // empty; the previews and the MiPosudekZavrel command pass Read.
  return rtl::OutputFolder(unit.GetZdrojNazev(), "vypocty", use);
}

// Runs the preview of one item on the program's layout (one made for the
// preview when the program has none, as for TQRF_HS).
void PreviewItem(const TPreviewItem& item, TFVybHkPt& w) {
  // The unit is used without a test here, so the caller must have checked that the window has one.
  TLesniCelek& unit = *w.Unit();
  // Owns the report only when it is made here; a report the program already has is borrowed
  // through the plain pointer below and survives the preview.
  std::unique_ptr<TFolimarkReport> own;
  // TQRF_HS lives only for its preview.
  TFolimarkReport* report = std::string(item.Layout) == "TQRF_HS" ? nullptr : LivingFolimarkReport(item.Layout);
  if (!report) {
    own = std::make_unique<TFolimarkReport>(item.Layout);
    report = own.get();
  }
  SetReportHeader(*report, unit);
  // The table: the summary table of vypocty, or a table of the MZD module.
  std::unique_ptr<TF_MZD> ownModule;
  // Stays null for the results tables. ownModule is declared outside the branch below so that
  // whatever it holds lasts until the preview has ended.
  TF_MZD* module = nullptr;
  // The starting choice is the report's own table; the branch for the MZD module redirects the
  // pointer, and from then on binding, opening and closing go through it alone.
  db::TTable* table = &report->Table1;
  if (item.Kind == K::SetTable || item.Kind == K::Mzd) {
    module = &MzdModule(ownModule);
    // The module gets the current unit before its tables are used, since a module that outlives
    // one preview could still carry another unit.
    module->LesniCelek = &unit;
    module->PointSetTables(unit);
    const std::string file = item.Table;
    // Chooses by exact text: MEL_DREV.DB gives TB_Mel_DREV, while KATEGPOR.DB matches none of the
    // three tests and lands on the last choice. A new SetTable row therefore needs its own test
    // here, or it would silently show Tb_Kateg_POR.
    table = file == "MZD_Proc.db"    ? &module->Tb_MZD
            : file == "MEL_DREV.DB"  ? &module->TB_Mel_DREV
            : file == "TAB_HS.DB"    ? &module->TB_TAB_HS
                                     : &module->Tb_Kateg_POR;
    // Of the module's tables, this one holds computed results, so it is pointed at the unit's
    // results folder as well.
    if (item.Kind == K::Mzd) {
      const std::string folder = ResultsFolder(unit, rtl::OutputFolderUse::Read);
      if (folder.empty()) return;
      // Closed first, because the table may still be open from an earlier use and is about to be
      // pointed elsewhere.
      module->Tb_MZD.Close();
      PointMzdTable(module->Tb_MZD, folder);
    }
  } else {
    const std::string folder = ResultsFolder(unit, rtl::OutputFolderUse::Read);
    if (folder.empty()) return;
    table->Close();
    // For MiProrCelkem this gives the results folder, a backslash and pror.db. The table was
    // closed just before, as a table's name is changed while it is closed.
    table->SetTableName(folder + "\\" + item.Table);
  }
  report->Bind(*table);
  switch (item.Kind) {
    case K::ProbEt:
      // Six items share the layout TQRFProbEt, so heading and area caption are set on every run; a
      // report that stays alive would otherwise keep the texts of the item shown before.
      SetReportHeading(*report, item.Title);
      report->Label("QRLabH_PloPROB").Caption = item.AreaHeader;
      break;
    case K::KtgTotals:
    case K::KtgDetail: {
      // Totals and detail share one layout and one table and differ only in heading and bands.
      // Both states are written out in full, so a detail preview followed by a totals preview goes
      // from height 20 back to 0 and the two bands are disabled again.
      const bool detail = item.Kind == K::KtgDetail;
      SetReportHeading(*report, item.Title);
      report->Band("DetailBand1").Enabled = detail;
      report->Band("ColumnHeaderBand1").Enabled = detail;
      report->Band("v").Height = detail ? 20 : 0;
      break;
    }
    case K::Permit:
      report->Label("QRLabel_NeuvHS").Caption =
          "Neuvedené HS: " + unit.GetCiselNerion()->GetCisHsMN()->GetHScoNejdouDoSestavDTO();
      break;
    case K::Tasks:
      // MiUkoTez has no Title and keeps the heading of its layout; the four items on TQRFUkoVych
      // bring their own.
      if (item.Title) SetReportHeading(*report, item.Title);
      SetYearColumns(*report, unit.GetLHC()->LHP_OD);
      break;
    case K::Holar:
      SetYearColumns(*report, unit.GetLHC()->LHP_OD);
      break;
    case K::PorKtg:
      // The handler captures nothing, so it may stay on a report that outlives this call without
      // pointing at anything that is gone.
      report->BeforePrint = [](TQuickRep& r, bool&) {
        rtl::ShowMessage(r.PrinterSettings.Duplex ? "duplex je ano" : "duplex je ne");
      };
      break;
    // Kinds without settings before opening end up here, Prirust among them, whose labels are set
    // after the table is open.
    default:
      break;
  }
  // Closes the table on each way out from here on: the normal end, the early return below and an
  // exception. It is declared after the owners of the report and module, so it is destroyed before
  // them and the table still exists when it is closed.
  struct TClose {
    db::TTable& Table;
    ~TClose() { Table.Close(); }
  } close{*table};
  if (item.Kind == K::Permit) {
    // Opened under protection: a missing table is said and nothing previews.
    try {
      table->Open();
    } catch (const std::exception&) {
      rtl::ShowMessage(std::string("Nebyl proveden výpočet nebo nemohu otevřít tabulku ") + item.Table);
      return;
    }
  } else {
    // For the other kinds a failed open is not caught here; the exception goes on to the caller
    // after the guard has closed the table.
    table->Open();
  }
  // These two adjustments come after opening and before the preview, unlike the settings in the
  // switch above.
  if (item.Kind == K::Prirust) SetBarkLabels(*report);
  if (item.Kind == K::Holar) ShiftHolarOnFirstUse(*report);
  // The table is open throughout this call and is closed when the function returns.
  report->Preview();
}

// Shows Edit1 as the unit's progress box while the writer runs; the final
// text stays in it when the writer saved its workbooks, and the last of them
// is handed on to be shown.
void WriteWithProgressBox(TFVybHkPt& w, TStatusControl* progress, const std::function<bool(TLesniCelek&)>& write,
                          const std::string& done) {
  // The caller has already checked the unit, the writer and the results folder.
  TLesniCelek& unit = *w.Unit();
  w.Edit1->SetVisible(true);
  // Clears the unit's pointer to the progress control even when the writer throws, so the unit
  // does not keep a pointer to a control that may disappear before it does.
  struct TProgress {
    TLesniCelek& Unit;
    ~TProgress() { Unit.ProgressEdit = nullptr; }
  } scope{unit};
  unit.ProgressEdit = progress;
  const bool saved = write(unit);
  // Cleared as soon as the writer is done, before the final text is shown and Excel is called; the
  // guard setting it to null once more does no harm.
  unit.ProgressEdit = nullptr;
  // After a failed write neither the final text nor a workbook is shown, but Edit1 stays visible.
  if (!saved) return;
  ShowStatusText(done, progress);
  ExcelShowCurrentWorkbook();
}

// The region question of the recognised-stand lists; whether it was
// answered "Ano", with the answers in `query`.
bool AskRecognisedStandQuery(TRecognisedStandQuery& query) {
  auto dialog = std::make_unique<TFdotazComb>();
  dialog->SetCaption("Dotaz na kraj.");
  dialog->Label1->SetCaption("Zadejte kraj pro který se budou vyhledávat");
  dialog->Label2->SetCaption("uznané porosty.");
  dialog->Label3->SetCaption("");
  dialog->SetActiveControl(dialog->ButAno);
  dialog->ShowModal();
  // Any answer other than Ano leaves the query as the caller passed it, and the caller then stops.
  if (!dialog->Odpoved) return false;
  // RadButC wins: with both buttons checked the result is false, and it is true only with RadButAB
  // checked and RadButC not.
  query.TiskAB = dialog->RadButAB->Checked() && !dialog->RadButC->Checked();
  // Region and species are passed on as they stand in the fields, empty text included.
  query.Region = dialog->ComboBox1->Text();
  query.Species = dialog->EdDrev->Text();
  return true;
}

// The decree is captured by value, so the returned command can be kept and run long after this
// call. Both decrees share the command and differ only in the value handed to the computation.
TStatisticsCommand RecognisedStandCommand(TRecognisedStandDecree decree) {
  return [decree](TFVybHkPt& w, TStatusControl* progress) {
    const auto& run = FolimarkHandovers().RunRecognisedStands;
    TRecognisedStandQuery query;
    // The order matters: the unit is tested before it is used, and the question comes last, so the
    // user is not asked for a region when the computation is not set or the folder is refused.
    if (!w.Unit() || !run || ResultsFolder(*w.Unit()).empty() || !AskRecognisedStandQuery(query)) return;
    w.Edit1->SetVisible(true);
    // Hides the box again when the command ends, also after a failure or exception.
    // WriteWithProgressBox differs here, as it leaves the box visible with its final text.
    struct THide {
      TFVybHkPt& Window;
      ~THide() { Window.Edit1->SetVisible(false); }
    } hide{w};
    if (run(*w.Unit(), query, decree, progress)) ExcelShowCurrentWorkbook();
  };
}

// "Vládní nařízení č.": the years since the plan's start, then the subsidy
// workbooks.
void SubsidyCommand(TFVybHkPt& w, TStatusControl* progress) {
  const auto& write = FolimarkHandovers().WriteSubsidyWorkbooks;
  // Checked before the dialog, so the number of years is asked for only when the workbooks can be
  // started.
  if (!w.Unit() || !write || ResultsFolder(*w.Unit()).empty()) return;
  int years = 0;
  {
    // The inner block destroys the dialog before the writing starts; only the number outlives it.
    TFdotazNaCislo dialog;
    dialog.Label1->SetCaption("Zadej počet roků od počátku platnosti plánu");
    dialog.ShowModal();
    years = DigitsToInt(dialog.EdCislo->Text());
  }
  // Adapts the two-argument writer to the one-argument form by adding the years. Capturing by
  // reference is enough, since the function is called before WriteWithProgressBox returns.
  WriteWithProgressBox(w, progress, [&](TLesniCelek& unit) { return write(unit, years); },
                       "Dotace provedeny v excelu");
}

}  // namespace

// The list is built once, on the first call, and the returned reference stays valid afterwards. A
// row that names a workbook must also have a message, because StatisticsCommand makes a string
// from both. The three rows marked false have no workbook and match no command, so they stay
// hidden and count as unavailable. Renaming an item means changing its name in the preview or
// care-plan table and in the comparisons below too.
const std::vector<TStatisticsItem>& StatisticsMenuItems() {
  static const std::vector<TStatisticsItem> items = {
      {"MiMZDVypocet", kLcr, "Průměrné % MZD Výpočet"},
      {"MiMZDSestava", kLcr, "Průměrné % MZD Sestava"},
      {"MiMZDdleHS", kLcr, "Nastaveni MZD dle HS"},
      {"MiNastaveniHS", kLcr, "Nastavení HS"},
      {"MiKategoriePorostu", kLcr, "Kategorie porostů"},
      {"MiOddPoRevirech", kLcr, "Oddělení po revírech"},
      {"MiPorPoKtg", kLcr, "Porosty po kategoriích"},
      {"MiProrCelkem", kLcr, "Prořezávky celkem"},
      {"MiProrNal", kLcr, "Naléhavé prořezávky"},
      {"MiDo40", kLcr, "Probírky do 40 let celkem"},
      {"MiDo40Nal", kLcr, "Naléhavé probírky do 40 let "},
      {"MiNad40", kLcr, "Probírky nad 40 let celkem"},
      {"MiNad40Nal", kLcr, "Naléhavé probírky nad 40 let "},
      {"MiSoubPoKtg", kLcr, "Hosp.soub. podle kategorií"},
      {"MiPorDleHSKtg", kLcr, "Porosty dle HS a kateg."},
      {"MiVelTez", kLcr, "Těžba nad 2ha"},
      {"MiZakm6", kLcr, "Zakmenění 6 a menší"},
      {"MiHol_xy", kLcr, "Holiny s indexem v,x,y,z"},
      {"MiZpZZas", kLcr, "Relaskop a průměrkování"},
      {"MiEtSt1", kLcr, "1. věk.stupeň v etáži"},
      {"MiPrirust", kLcr, "Přírůsty - BP,CPP,PMP"},
      {"MiDuvTez", kLcr, "Odchylky těžby obnovní (bez ozn. HS)"},
      {"MiDuvTezPod80", kLcr, "Těžby obnovní pod 80 let (bez ozn. HS)"},
      {"MiDuvTez1Ha", kLcr, "Těžby obnovní nad 1ha (bez ozn. HS)"},

      {"MiMZDVypocetXLS", kXls, "Průměrné % MZD Výpočet"},
      {"MiMZDXLS", kXls, "Průměrné % MZD XLS"},
      {"MiMZDdleHSXLS", kXls, "Nastaveni MZD dle HS", nullptr, nullptr, false},
      {"MiNastaveniHSXLS", kXls, "Nastavení HS", nullptr, nullptr, false},
      {"MiKategoriePorostuXLS", kXls, "Kategorie porostů", nullptr, nullptr, false},
      {"MiOddPoRevirechXLS", kXls, "Oddělení po revírech", "OddOrgUr.xls", "Nebyl proveden výpočet OddOrgUr.xls"},
      {"MiPorPoKtgXLS", kXls, "Porosty po kategoriích", "porPoKtg.xls", "Nebyl proveden výpočet porPoKtg.xls"},
      {"MiProrCelkemXLS", kXls, "Prořezávky celkem", "pror.xls", "Nebyl proveden výpočet pror.xls"},
      {"MiProrNalXLS", kXls, "Naléhavé prořezávky", "prorNal.xls", "Nebyl proveden výpočet prorNal.xls"},
      {"MiDo40XLS", kXls, "Probírky do 40 let celkem", "do40.xls", "Nebyl proveden výpočet do40.xls"},
      {"MiDo40NalXLS", kXls, "Naléhavé probírky do 40 let ", "do40Nal.xls", "Nebyl proveden výpočet do40Nal.xls"},
      {"MiNad40XLS", kXls, "Probírky nad 40 let celkem", "Nad40.xls", "Nebyl proveden výpočet Nad40.xls"},
      {"MiNad40NalXLS", kXls, "Naléhavé probírky nad 40 let ", "Nad40Nal.xls", "Nebyl proveden výpočet Nad40Nal.xls"},
      {"MiSoubPoKtgXLS", kXls, "Hosp.soub. podle kategorií", "SoubPoKtg.xls",
       "Nebyl proveden výpočet hosp.soub. podle kategorií do XLS"},
      {"MiPorDleHSKtgXLS", kXls, "Porosty dle HS a kateg.", "EtKtgHS.xls",
       "Nebyl proveden export porostů dle HS a kategorií do XLS."},
      {"MiVelTezXLS", kXls, "Těžba nad 2ha", "Vel_Tezb.xls", "Nebyl proveden výpočet VEL_TEZB.xls"},
      {"MiZakm6XLS", kXls, "Zakmenění 6 a menší", "MytZakm6.xls", "Nebyl proveden výpočet MytZakm6.xls"},
      {"MiHol_xyXLS", kXls, "Holiny s indexem v,x,y,z", "Hol_vxyz.xls", "Nebyl proveden výpočet Hol_vxyz.xls"},
      {"MiZpZZasXLS", kXls, "Relaskop a průměrkování", "ZpZzasob.xls", "Nebyl proveden výpočet ZpZzasob.xls"},
      {"MiEtSt1XLS", kXls, "1. věk.stupeň v etáži", "VicEtSt1a.xls", "Nebyl proveden výpočet VicEtSt1a.xls"},
      {"MiPrirustXLS", kXls, "Přírůsty - BP,CPP,PMP", "Prirusty.xls", "Nebyl proveden výpočet Prirusty.xls"},
      {"MiDrevHmotXLS", kXls, "Hmotnatosti středních kmenů", "DrevHmot.xls", "Nebyl proveden výpočet DrevHmot.xls"},
      {"MiOchrPrSumXLS", kXls, "Sumář lokalit ochrany přírody", "OchrPrSum.xls", "Nebyl proveden výpočet OchrPrSum.xls"},
      {"MiSkOchrPrirXLS", kXls, "Výpis lokalit ochrany přírody dle JPRL", "SkOchrPrir.xls",
       "Nebyl proveden výpočet SkOchrPrir.xls"},
      {"MiDuvTezXLS", kXls, "Odchylky těžby obnovní (bez ozn. HS)", "DUV_TEZBVse.xls",
       "Nebyl proveden výpočet DUV_TEZBVse.xls"},
      {"MiDuvTez1HaXLS", kXls, "Těžba obnovní nad 1 ha  (bez ozn. HS)", "DUV_TEZB1ha.xls",
       "Nebyl proveden výpočet DUV_TEZB1ha.xls"},
      {"MiDuvTezPod80XLS", kXls, "Těžba obnovní pod 80 let  (bez ozn. HS)", "DUV_TEZBPod80.xls",
       "Nebyl proveden výpočet DUV_TEZBPod80.xls"},

      {"MiUkoTez", kUkoly, "Výpis úkolú LHP - mýtní těžba"},
      {"MiUkDo40", kUkoly, "Ukoly probírek do 40 let"},
      {"MiUkNad40", kUkoly, "Probírky nad 40 let"},
      {"MiUkPror", kUkoly, "Prořezávky"},
      {"MiUkTV", kUkoly, "Výchova dohromady"},
      {"MiUkTVHolar", kUkoly, "Vychova Holar"},
      {"MiZasDrVek", kUkoly, "Těžby dle drevin a věkových stupňů"},
      {"MiZasDrVekXLS", kUkoly, "Těžby dle drevin a věkových stupňů  XLS", "SKubTezDr.xls",
       "Nebyl proveden výpočet SKubTezDr.xls"},
      {"MiUkoTezXLS", kUkoly, "Výpis úkolú LHP - mýtní těžba  XLS", "ukolyTez.xls", "Nebyl proveden výpočet ukolyTez.xls"},
      {"MiUkDo40XLS", kUkoly, "Ukoly probírek do 40 let XLS", "UkTVDo40.xls", "Nebyl proveden výpočet ukTVDo40.xls"},
      {"MiUkNad40XLS", kUkoly, "Probírky nad 40 let XLS", "UkTVNad40.xls", "Nebyl proveden výpočet UkTVNad40.xls"},
      {"MiUkProrXLS", kUkoly, "Prořezávky XLS", "UkPror.xls", "Nebyl proveden výpočet UkPror.xls"},
      {"MiUkTVXLS", kUkoly, "Výchova dohromady XLS ", "ukTV.xls", "Nebyl proveden výpočet ukTV.xls"},

      {"MiUznane29", kUznane, "Proveď výpočty dle vyhl č.29/2004 sb. (nahrazena)"},
      {"MiUznane44", kUznane, "Proveď výpočty dle vyhl č.44/2010 sb. (nová)"},
      {"MiPosudek", kUznane, "Žádost o vypracování posudku dle vyhl č.29/2004 sb. ", "posudek.xls", kUznane29},
      {"MiUznaniIdentif", kUznane, "Uznání zdroje identifikovaného materiálu dle vyhl č.29/2004 sb. ",
       "uznani_identif.xls", kUznane29},
      {"MiUznaniSelekt", kUznane, "Uznání zdroje selektovaného materiálu dle vyhl č.29/2004 sb. ", "uznani_selekt.xls",
       kUznane29},
      // Opened when the workbooks of the 29/2004 computation exist.
      {"MiPosudekZavrel", kUznane, "Žádost o vypracování posudku dle Zavrela", "uznani_identif.xls", kUznane29},
      {"MiPosudek10", kUznane, "Žádost o vypracování posudku dle vyhl č.44/2010 sb. ", "posudek10.xls", kUznane44},
      {"MiUznaniIdentif10", kUznane, "Uznání zdroje identifikovaného materiálu dle vyhl č.44/2010 sb. ",
       "uznani_identif10.xls", kUznane44},

      {"MiPlanPeceVyh11", kPlanPece, "Dle vyhl. č.60/2008 sb.  upr. dle QZ kraje"},
      {"MiPlanPeceProbirky", kPlanPece, "Jen probírky "},
      {"MiPlanPece2", kPlanPece, "Probírky, těžby, zalesnění"},
      {"MiPlanPeceVyhl", kPlanPece, "Důsledně dle vyhl. č.60/2008 sb."},

      {"MiVladniNarizeni", "MiDotace", "Vládní nařízení č."},
  };
  return items;
}

// Adds to the end of the rows in table order and leaves those already present alone.
void AppendStatisticsMenuRows(std::vector<TMenuRow>& rows) {
  for (const TStatisticsItem& item : StatisticsMenuItems())
    rows.push_back({item.Name, item.Parent, item.Caption, false, item.Visible});
}

// The items that depend on a hand-over are tested first, because StatisticsCommand returns a
// command for them even when the function behind it is not set. MiUznane29, for example, gets a
// command in any case, yet without RunRecognisedStands it must be reported as unavailable.
bool StatisticsItemAvailable(const std::string& name) {
  if (name == "MiUznane29" || name == "MiUznane44") return static_cast<bool>(FolimarkHandovers().RunRecognisedStands);
  if (name == "MiVladniNarizeni") return static_cast<bool>(FolimarkHandovers().WriteSubsidyWorkbooks);
  for (const TCarePlanItem& plan : kCarePlans)
    if (name == plan.Name) return static_cast<bool>(FolimarkHandovers().*plan.Writer);
  // The command is built only to see whether there is one; it is not run. A name found in none of
  // the tables gives false.
  for (const TStatisticsItem& item : StatisticsMenuItems())
    if (name == item.Name) return static_cast<bool>(StatisticsCommand(item));
  return false;
}

bool OpenStatisticsWorkbook(const std::string& dataDir, const std::string& workbook, const std::string& message) {
  const std::string folder = rtl::OutputFolder(dataDir, "vypocty", rtl::OutputFolderUse::Read);
  // Ends without showing the message, which speaks of a missing computation and not of a refused
  // folder.
  if (folder.empty()) return false;
  // The same resulting name is used for the test and for opening, so both refer to one file.
  const std::string file = ExcelFileName(folder + "\\" + workbook);
  if (!rtl::FileExists(file)) {
    rtl::ShowMessage(message);
    return false;
  }
  return ExcelShowWorkbook(file);
}

// Picks the command by the first test that fits, so the order of the tests is part of the result.
// The commands test the unit when they run, not here, because the window may have none or a
// different one by then.
TStatisticsCommand StatisticsCommand(const TStatisticsItem& item) {
  // Made a string so that the comparisons below compare text; comparing the raw pointers would
  // compare addresses.
  const std::string name = item.Name;
  // Must come before the general workbook test: this item has a workbook too, uznani_identif.xls,
  // and would otherwise open that one. Here that file only shows that the computation has been
  // done, and posudek_zavrel.xls is opened instead; if that is missing, OpenStatisticsWorkbook
  // gives the same message.
  if (name == "MiPosudekZavrel")
    return [](TFVybHkPt& w, TStatusControl*) {
      if (!w.Unit()) return;
      const std::string dataDir = w.Unit()->GetZdrojNazev();
      const std::string folder = ResultsFolder(*w.Unit(), rtl::OutputFolderUse::Read);
      if (folder.empty()) return;
      if (!rtl::FileExists(ExcelFileName(folder + "\\uznani_identif.xls")))
        rtl::ShowMessage(kUznane29);
      else
        OpenStatisticsWorkbook(dataDir, "posudek_zavrel.xls", kUznane29);
    };
  if (item.Workbook) {
    // Copied into the command, so it does not depend on the item passed in still being there.
    const std::string workbook = item.Workbook, message = item.Message;
    return [workbook, message](TFVybHkPt& w, TStatusControl*) {
      if (w.Unit()) OpenStatisticsWorkbook(w.Unit()->GetZdrojNazev(), workbook, message);
    };
  }
  // The items in both menus run the same computation.
  if (name == "MiMZDVypocet" || name == "MiMZDVypocetXLS")
    return [](TFVybHkPt& w, TStatusControl* progress) {
      if (!w.Unit()) return;
      w.Edit1->SetVisible(true);  // it stays visible afterwards
      ComputeMzdProc(*w.Unit(), progress);
    };
  if (name == "MiMZDXLS")
    return [](TFVybHkPt& w, TStatusControl*) {
      if (w.Unit() && WriteMzdWorkbook(*w.Unit())) ExcelShowCurrentWorkbook();
    };
  // The command may capture the row by reference because it refers to an element of the static
  // table, not to a loop copy that would be gone after the return.
  for (const TPreviewItem& preview : kPreviews)
    if (name == preview.Name)
      return [&preview](TFVybHkPt& w, TStatusControl*) {
        if (w.Unit()) PreviewItem(preview, w);
      };
  if (name == "MiUznane29") return RecognisedStandCommand(TRecognisedStandDecree::Decree29_2004);
  if (name == "MiUznane44") return RecognisedStandCommand(TRecognisedStandDecree::Decree44_2010);
  if (name == "MiVladniNarizeni") return SubsidyCommand;
  for (const TCarePlanItem& plan : kCarePlans)
    if (name == plan.Name) {
      const std::string done = plan.Done;
      // Only the choice of the hand-over is stored. The function itself is fetched on the click
      // and tested again, since it may have changed since the menu was built.
      auto writer = plan.Writer;
      return [writer, done](TFVybHkPt& w, TStatusControl* progress) {
        const auto& write = FolimarkHandovers().*writer;
        if (w.Unit() && write && !ResultsFolder(*w.Unit()).empty()) WriteWithProgressBox(w, progress, write, done);
      };
    }
  // An empty command means the item has no action; StatisticsItemAvailable turns it into false,
  // and a caller must test for it before calling.
  return {};
}
