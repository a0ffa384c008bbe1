#include "folimark/StatisticsMenus.h"

#include "folimark/FVybHkPt.h"
#include "folimark/MzdProc.h"
#include "rtl/Dialogs.h"
#include "rtl/Files.h"
#include "rtl/Process.h"
#include "statistics/ExcelHelper.h"
#include "ui/Controls.h"
#include "ui/StdCtrls.h"
#include "unit/LesniCelek.h"

namespace {

constexpr const char* kLcr = "MiSestavy";
constexpr const char* kXls = "MiSestavyXLS";
constexpr const char* kUkoly = "MiUkolyLHP";
constexpr const char* kUznane = "MiUznanePorosty";
constexpr const char* kPlanPece = "MiPlanPece";
constexpr const char* kUznane29 = "Nebyl proveden výpočet uznaných porostů dle vyhl č.29/2004 sb. ";
constexpr const char* kUznane44 = "Nebyl proveden výpočet uznaných porostů dle vyhl č.44/2010 sb. ";

// The care-plan items: the writer's hand-over and the final progress text.
struct TCarePlanItem {
  const char* Name;
  std::function<bool(TLesniCelek&)> TFolimarkHandovers::*Writer;
  const char* Done;
};
const TCarePlanItem kCarePlans[] = {
    {"MiPlanPeceVyh11", &TFolimarkHandovers::WriteCarePlanVyh11,
     "Plán péče dle vyhl. 60/2008 sb. upr. dle QZ kraje proveden v excelu"},
    {"MiPlanPeceProbirky", &TFolimarkHandovers::WriteCarePlan, "Plán péče proveden v excelu"},
    {"MiPlanPece2", &TFolimarkHandovers::WriteCarePlan2, "Plán péče proveden v excelu"},
    {"MiPlanPeceVyhl", &TFolimarkHandovers::WriteCarePlanVyhl, "Plán péče dle vyhl. 60/2008 sb. proveden v excelu"},
};

}  // namespace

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
      {"MiEtSt1XLS", kXls, "1. věk.stupeň v etáži", "VicEtSt1.xls", "Nebyl proveden výpočet VicEtSt1.xls"},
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
  };
  return items;
}

void AppendStatisticsMenuRows(std::vector<TMenuRow>& rows) {
  for (const TStatisticsItem& item : StatisticsMenuItems())
    rows.push_back({item.Name, item.Parent, item.Caption, false, item.Visible});
}

bool StatisticsItemAvailable(const std::string& name) {
  for (const TCarePlanItem& plan : kCarePlans)
    if (name == plan.Name) return static_cast<bool>(FolimarkHandovers().*plan.Writer);
  for (const TStatisticsItem& item : StatisticsMenuItems())
    if (name == item.Name) return static_cast<bool>(StatisticsCommand(item));
  return false;
}

bool OpenStatisticsWorkbook(const std::string& dataDir, const std::string& workbook, const std::string& message) {
  const std::string file = ExcelFileName(dataDir + "\\vypocty\\" + workbook);
  if (!rtl::FileExists(file)) {
    rtl::ShowMessage(message);
    return false;
  }
  rtl::OpenDocument(file);
  return true;
}

TStatisticsCommand StatisticsCommand(const TStatisticsItem& item) {
  const std::string name = item.Name;
  if (name == "MiPosudekZavrel")
    return [](TFVybHkPt& w, TStatusControl*) {
      if (!w.Unit()) return;
      const std::string dataDir = w.Unit()->GetZdrojNazev();
      if (!rtl::FileExists(ExcelFileName(dataDir + "\\vypocty\\uznani_identif.xls")))
        rtl::ShowMessage(kUznane29);
      else
        OpenStatisticsWorkbook(dataDir, "posudek_zavrel.xls", kUznane29);
    };
  if (item.Workbook) {
    const std::string workbook = item.Workbook, message = item.Message;
    return [workbook, message](TFVybHkPt& w, TStatusControl*) {
      if (w.Unit()) OpenStatisticsWorkbook(w.Unit()->GetZdrojNazev(), workbook, message);
    };
  }
  if (name == "MiMZDVypocet" || name == "MiMZDVypocetXLS")
    return [](TFVybHkPt& w, TStatusControl* progress) {
      if (!w.Unit()) return;
      w.Edit1->SetVisible(true);  // it stays visible afterwards
      ComputeMzdProc(*w.Unit(), progress);
    };
  if (name == "MiMZDXLS")
    return [](TFVybHkPt& w, TStatusControl*) {
      if (w.Unit()) WriteMzdWorkbook(*w.Unit());
    };
  for (const TCarePlanItem& plan : kCarePlans)
    if (name == plan.Name) {
      const std::string done = plan.Done;
      auto writer = plan.Writer;
      return [writer, done](TFVybHkPt& w, TStatusControl* progress) {
        const auto& write = FolimarkHandovers().*writer;
        if (w.Unit() && write && write(*w.Unit())) ShowStatusText(done, progress);
      };
    }
  return {};
}
