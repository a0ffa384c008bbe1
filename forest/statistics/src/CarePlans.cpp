#include "statistics/CarePlans.h"

#include <algorithm>
#include <cmath>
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

// Points a grown row has above the model rows' height, as rows: a page
// holds its capacity of rows of the model height.
int GrownRows(double points) {
  const double row = ExcelRowsHeight(kFurtherModelRow, kFurtherModelRow);
  return points <= 0 || row <= 0 ? 0 : static_cast<int>(std::ceil(points / row - 0.001));
}

// The rows `text` takes beyond `span` rows of the model height when wrapped
// in column `col` (the font of `modelRow`).
int ExtraRows(int modelRow, int col, const std::string& text, int span) {
  return GrownRows(ExcelTextHeight(modelRow, col, text) - span * ExcelRowsHeight(modelRow, modelRow));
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
  // `text` written into the cell `first`, `col`, which spans the rows from
  // `first` to the current one (merged when more than one): the last row
  // grows until the wrapped text fits, and the rows it grew by count as rows
  // placed on the page.
  void Spanning(int first, int col, const std::string& text) {
    if (Row > first) ExcelMergeCells(first, col, Row, col);
    ExcelSetText(first, col, text);
    OnPage += GrownRows(ExcelFitTextRows(first, Row, col, text));
  }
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
  for (const rtl::TShortText* v : {&et.TO_NAL, &et.PRO_NAL, &et.TV_NAL})
    if (Set(*v)) text = *v;
  return text;
}

std::string Intervention(TEtaz& et) { return et.GetPlanovanyZasah() + " " + et.GetZalesneniDoPece(); }

std::string StoreyLabel(const TEtaz& et) { return "Etáž " + et.ETAZ; }

// The decree layouts' intervention text of a storey.
std::string DecreeIntervention(TEtaz& et) {
  const bool none = RemoveSpaces(et.GetPlanovanyZasah()).empty() && RemoveSpaces(et.GetZalesneniDoPece()).empty();
  return none ? std::string("Bez zásahu.") : Intervention(et);
}

// The rows a stand group takes: PocetRadkuProPlanPece, and the rows by which
// the wrapped intervention (and in the decree layouts the group's text) grows
// its storey beyond the storey's species rows.
int GroupRowEstimate(TPorostniSkupina& psk, int interventionCol, int textCol, bool decree) {
  int rows = psk.GetPocetRadkuProPlanPece();
  const int modelRow = decree ? kFirstModelRow : kFurtherModelRow;
  bool first = true;
  for (TEtaz* et : ElementsOf<TEtaz>(psk.GetEtazMN())) {
    const int span = std::max(1, et->GetDrevinaMN()->GetPocetPrvku());
    int extra = 0;
    if (interventionCol > 0)
      extra = ExtraRows(modelRow, interventionCol, decree ? DecreeIntervention(*et) : Intervention(*et), span);
    if (first && textCol > 0) extra = std::max(extra, ExtraRows(modelRow, textCol, psk.PSK_TEXT, span));
    rows += extra;
    first = false;
  }
  return rows;
}

void PlainGroup(TCursor& c, TPorostniSkupina& psk, bool fellings) {
  c.PageTest(GroupRowEstimate(psk, fellings ? 11 : 0, 0, false));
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
    const std::string urgency = Urgency(et);
    if (!urgency.empty()) c.Text(12, urgency);
    const int storeyRow = c.Row;
    bool first = true;
    for (TDrevina* dr : ElementsOf<TDrevina>(et.GetDrevinaMN())) {
      if (!first) c.Next(kFurtherModelRow);
      first = false;
      c.Text(8, dr->GetDR_ZKR());
      c.Text(9, std::to_string(dr->ZAST));
      if (dr->N_ProcentoTV > 0) c.Text(13, dr->GetDR_ZKR() + " " + std::to_string(dr->N_ProcentoTV) + "%");
      if (fellings && dr->GetDR_TO() > 0) c.Text(13, dr->GetDR_ZKR() + " " + std::to_string(dr->GetDR_TO()) + "m3");
    }
    // The intervention spans the storey's species rows.
    if (fellings) c.Spanning(storeyRow, 11, Intervention(et));
  }
}

void DecreeGroup(TCursor& c, TPorostniSkupina& psk, bool withLand) {
  const int urgencyCol = withLand ? 12 : 11;
  const int textCol = withLand ? 13 : 12;
  const int volumeCol = 11;
  c.PageTest(GroupRowEstimate(psk, 10, textCol, true));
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
    if (c.Row > first && !(i == 0 && textCol == 12)) ExcelMergeCells(first, 12, c.Row, 12);
    ExcelSetText(first, 8, std::to_string(et.GetPrumernaVyskaProPlanPece()));
    c.Spanning(first, 10, DecreeIntervention(et));
    ExcelSetText(first, urgencyCol, et.GetNalehavostProPlanPece());
    // The group's text: in the merged column 12, or spanning the first
    // storey's rows in column 13.
    if (i == 0) c.Spanning(first, textCol, psk.PSK_TEXT);
  }
}

template <class E>
void LandRows(TCursor& c, TEntity* set, rtl::TShortText E::*use) {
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
