#include "statistics/CarePlans.h"

#include <string>

#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Dialogs.h"
#include "statistics/ExcelHelper.h"
#include "statistics/ReportWorkbooks.h"
#include "statistics/SummarySet.h"
#include "unit/LesniCelek.h"

namespace {

enum class TLayout { Plain, PlainWithFellings, Decree, DecreeWithLand };

struct TPlanKind {
  TLayout Layout;
  const char* Template;
  const char* Output;
  int Capacity;
  const char* LineEnding;
};

constexpr int kHeaderRow = 4, kFirstModelRow = 5, kFurtherModelRow = 6;
constexpr ExcelBorderWeight kPageEnd{3};

bool Set(const std::string& text) {
  const std::string bare = RemoveSpaces(text);
  return !bare.empty() && bare != "0";
}

// The sheet cursor: the current row and the rows placed on the page.
struct TCursor {
  int Row = 9;
  int OnPage = 0;
  int Capacity = 0;

  void Next(int modelRow) {
    ++Row;
    ++OnPage;
    ExcelCopyRowCells(modelRow, Row);
  }
  void Text(int col, const std::string& text) const { ExcelSetText(Row, col, text); }
  // A new page when `estimate` more rows do not fit on this one.
  void PageTest(int estimate) {
    if (estimate + OnPage <= Capacity) return;
    OnPage = 0;
    ExcelSolidBottomBorder(Row, 2, kPageEnd, 13);
    ++Row;
    ++OnPage;
    ExcelAddPageBreak(Row, 1);
    ExcelCopyRowCells(kHeaderRow, Row);
  }
};

// The last of TO_NAL, PRO_NAL, TV_NAL that is set.
std::string Urgency(const TEtaz& et) {
  std::string text;
  for (const std::string* v : {&et.TO_NAL, &et.PRO_NAL, &et.TV_NAL})
    if (Set(*v)) text = *v;
  return text;
}

std::string Intervention(TEtaz& et) { return et.GetPlanovanyZasah() + " " + et.GetZalesneniDoPece(); }

std::string StoreyLabel(const TEtaz& et) { return "Etáž " + et.ETAZ; }

void PlainGroup(TCursor& c, TPorostniSkupina& psk, bool fellings) {
  c.PageTest(psk.GetPocetRadkuProPlanPece());
  c.Next(kFirstModelRow);
  c.Text(2, psk.GetCeleOznaceniKratce());
  const std::vector<TEtaz*> storeys = ElementsOf<TEtaz>(psk.GetEtazMN());
  for (size_t i = 0; i < storeys.size(); ++i) {
    TEtaz& et = *storeys[i];
    if (i == 0) {
      c.Next(kFurtherModelRow);
      if (storeys.size() > 1) c.Text(2, StoreyLabel(et));
      c.Text(4, ReportAreaText(psk.GetPlocha()));
      c.Text(5, psk.LT);
    } else {
      c.Next(kFirstModelRow);
      c.Text(2, StoreyLabel(et));
      c.Next(kFurtherModelRow);
    }
    c.Text(7, et.GetMZD_xml());
    c.Text(10, std::to_string(et.VEK));
    if (fellings) c.Text(11, Intervention(et));
    const std::string urgency = Urgency(et);
    if (!urgency.empty()) c.Text(12, urgency);
    bool first = true;
    for (TDrevina* dr : ElementsOf<TDrevina>(et.GetDrevinaMN())) {
      if (!first) c.Next(kFurtherModelRow);
      first = false;
      c.Text(8, dr->GetDR_ZKR());
      c.Text(9, std::to_string(dr->ZAST));
      if (dr->N_ProcentoTV > 0) c.Text(13, dr->GetDR_ZKR() + " " + std::to_string(dr->N_ProcentoTV) + "%");
      if (fellings && dr->GetDR_TO() > 0) c.Text(13, dr->GetDR_ZKR() + " " + std::to_string(dr->GetDR_TO()) + "m3");
    }
  }
}

void DecreeGroup(TCursor& c, TPorostniSkupina& psk, bool withLand) {
  const int urgencyCol = withLand ? 12 : 11;
  const int textCol = withLand ? 13 : 12;
  const int volumeCol = 11;
  c.PageTest(psk.GetPocetRadkuProPlanPece());
  c.Next(kFirstModelRow);
  c.Text(2, psk.GetCeleOznaceniKratce());
  c.Text(4, ReportAreaText(psk.GetPlocha()));
  if (withLand) c.Text(9, std::to_string(psk.PRIB_VZD));
  const std::vector<TEtaz*> storeys = ElementsOf<TEtaz>(psk.GetEtazMN());
  for (size_t i = 0; i < storeys.size(); ++i) {
    TEtaz& et = *storeys[i];
    if (storeys.size() > 1) {
      c.Next(kFurtherModelRow);
      c.Text(4, ReportAreaText(et.ETAZ_PP));
    }
    c.Text(3, et.ETAZ);
    c.Text(5, std::to_string(et.HS));
    const int first = c.Row;
    bool firstSpecies = true;
    for (TDrevina* dr : ElementsOf<TDrevina>(et.GetDrevinaMN())) {
      if (!firstSpecies) c.Next(kFurtherModelRow);
      firstSpecies = false;
      c.Text(6, dr->GetDR_ZKR());
      c.Text(7, std::to_string(dr->ZAST));
      if (withLand) {
        if (dr->GetDR_TV() > 0) c.Text(volumeCol, std::to_string(dr->GetDR_TV()));
        if (dr->GetDR_TO() > 0) c.Text(volumeCol, std::to_string(dr->GetDR_TO()));
      }
    }
    if (c.Row > first) {
      ExcelMergeCells(first, 10, c.Row, 10);
      ExcelMergeCells(first, 12, c.Row, 12);
    }
    const bool none = RemoveSpaces(et.GetPlanovanyZasah()).empty() && RemoveSpaces(et.GetZalesneniDoPece()).empty();
    ExcelSetText(first, 8, std::to_string(et.GetPrumernaVyskaProPlanPece()));
    ExcelSetText(first, 10, none ? std::string("Bez zásahu.") : Intervention(et));
    ExcelSetText(first, urgencyCol, et.GetNalehavostProPlanPece());
    if (i == 0) ExcelSetText(first, textCol, psk.PSK_TEXT);
  }
}

template <class E>
void LandRows(TCursor& c, TEntity* set, std::string E::*use) {
  for (E* e : ElementsOf<E>(static_cast<TLesniMnozina*>(set))) {
    c.PageTest(1);
    c.Next(kFirstModelRow);
    c.Text(2, e->GetCeleOznaceniKratce());
    c.Text(3, e->GetOzn());
    c.Text(4, ReportAreaText(e->GetPlocha()));
    c.Text(13, e->*use);
  }
}

bool WritePlan(TLesniCelek& unit, const TPlanKind& kind) {
  const std::string dataDir = unit.GetZdrojNazev();
  bool saved = false;
  const bool made = MakeReportWorkbook(std::string(kind.Output) + ".xls", [&] {
    OpenReportTemplate(dataDir, kind.Template, true);
    if (unit.JakBylNacten == "Silvarex97-Paradox") {
      rtl::ShowMessage("Pro Silvarex97-Paradox nelze provést");
      return;
    }
    if (unit.JakBylNacten != "Silvarex98-Paradox") return;
    TCursor c;
    c.Capacity = kind.Capacity;
    ForEachDivision98(unit, [&](TOddeleni& odd) {
      for (TDilec* dil : ElementsOf<TDilec>(odd.GetDilecMN()))
        for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
          for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN())) {
            switch (kind.Layout) {
              case TLayout::Plain: PlainGroup(c, *psk, false); break;
              case TLayout::PlainWithFellings: PlainGroup(c, *psk, true); break;
              case TLayout::Decree: DecreeGroup(c, *psk, false); break;
              case TLayout::DecreeWithLand: DecreeGroup(c, *psk, true); break;
            }
          }
          if (kind.Layout == TLayout::DecreeWithLand) {
            LandRows<TBezlesi>(c, por->GetBezlesiMN(), &TBezlesi::BZL_VYUZ);
            LandRows<TJinyPozemek>(c, por->GetJinyPozemekMN(), &TJinyPozemek::JP_VYUZ);
            LandRows<TOstatni>(c, por->GetOstatniMN(), &TOstatni::OP_VYUZ);
          }
        }
      ShowStatusText("Zpracovávám oddělení " + std::to_string(odd.ODD) + kind.LineEnding, unit.ProgressEdit);
    });
    ExcelSolidBottomBorder(c.Row, 2, kPageEnd, 13);
    int row = c.Row;
    ExcelDeleteRows(5, 9, row);
    ExcelDeleteRows(1, 3, row);
    saved = SaveReportWorkbook(dataDir, std::string(kind.Output) + ".xls");
  });
  return made && saved;
}

}  // namespace

bool WriteCarePlan(TLesniCelek& unit) {
  return WritePlan(unit, {TLayout::Plain, "PlanPece", "PlanPece", 31, " do plánu péče"});
}

bool WriteCarePlan2(TLesniCelek& unit) {
  return WritePlan(unit, {TLayout::PlainWithFellings, "PlanPece2", "PlanPece", 31, " do plánu péče"});
}

bool WriteCarePlanVyhl(TLesniCelek& unit) {
  return WritePlan(unit, {TLayout::Decree, "PlanPeceVyhl", "PlanPeceVyhl", 45, " do plánu péče dle vyhl č.60/2008"});
}

bool WriteCarePlanVyh11(TLesniCelek& unit) {
  return WritePlan(unit,
                   {TLayout::DecreeWithLand, "PlanPeceVyh11", "PlanPeceVyh11", 45, " do plánu péče dle vyhl č.60/2008"});
}
