// The stands by forest category.
#include "statistics/PorostyPoKategoriichMN.h"

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

const TClassInfo& TPorostyPoKategoriich::StaticClass() {
  using R = TPorostyPoKategoriich;
  static const TClassInfo info = rtl::ClassBuilder<R>("TPorostyPoKategoriich", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("NKategorie", &R::NKategorie)
                                     .field("NOdd", &R::NOdd)
                                     .field("NDil", &R::NDil)
                                     .field("NPor", &R::NPor)
                                     .field("NPlocha", &R::NPlocha)
                                     .field("NPrekryv", &R::NPrekryv);
  return info;
}

const TClassInfo& TPorostyPoKategoriichMN::StaticClass() {
  return rtl::PlainClassInfo<TPorostyPoKategoriichMN>("TPorostyPoKategoriichMN", TSouhrnnaMnozina::StaticClass(),
                                                     "Souhrny");
}

TPorostyPoKategoriichMN::TPorostyPoKategoriichMN() {
  SetElementClass(TPorostyPoKategoriich::StaticClass());
  PredponaName = "PorPoKtg";
}

// Gives a row for each category of a stand, so a stand may appear several times. The storeys are
// not visited; the area is that of the whole stand.
void TPorostyPoKategoriichMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  const std::string division = std::to_string(odd->ODD);
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      auto fill = [&](const std::string& key, const std::string& category) -> TPorostyPoKategoriich& {
        // A new row is needed on each call. Stands without a category share the key "BezKateg",
        // and looking the key up instead would merge them into one row.
        SetNovyPrvekVzdy(key);
        auto& row = *static_cast<TPorostyPoKategoriich*>(GetAktualniPrvek());
        row.NKategorie = category;
        row.NOdd = odd->ODD;
        row.NDil = dil->DIL;
        row.NPor = por->POR;
        return row;
      };
      const std::vector<TKategorie1*> categories = ElementsOf<TKategorie1>(por->GetKategorie1MN());
      if (categories.empty()) {
        // A stand without a category is listed under "0". Leaving the loop here means that neither
        // of its two areas is set.
        fill("BezKateg", "0");
        continue;
      }
      const double area = por->GetPlochaPUPFL();
      // The first category takes the area as NPlocha, the later ones as NPrekryv. A stand of 5 in
      // three categories gives 5 once and an overlap of 5 twice, so a sum of NPlocha counts the
      // stand a single time.
      bool first = true;
      for (TKategorie1* k : categories) {
        // Padding gives the parts fixed widths, so the keys compare part by part: category "10",
        // division 7, "A" and "b" become "10----7A-b-". The "-" sorts before the digits, which
        // puts division 7 before 12.
        auto& row = fill(PadRight(k->KATEGORIE, 3, '-') + PadLeft(division, 4, '-') + PadRight(dil->DIL, 2, '-') +
                             PadRight(por->POR, 2, '-'),
                         k->KATEGORIE);
        (first ? row.NPlocha : row.NPrekryv) = area;
        first = false;
      }
    }
}

const TSummaryTableCard& TPorostyPoKategoriichMN::TableCard() const {
  static const TSummaryTableCard card{"PorPoKtg.db",
                                      {{"KATEG", 'A', 4, "NKategorie"},
                                       {"ODD", 'I', 0, "NOdd"},
                                       {"DIL", 'A', 1, "NDil"},
                                       {"POR", 'A', 1, "NPor"},
                                       {"PLOCHA", 'N', 0, "NPlocha"},
                                       {"PREKRYV", 'N', 0, "NPrekryv"}},
                                      "AAA",
                                      "KATEG;ODD;DIL;POR",
                                      TIndexLine::WithIndex};
  return card;
}

// An overlap row has its area in PREKRYV, and its PLOCHA is to be empty rather than zero. The
// field is therefore cleared after Record, which has filled the columns from the row. An overlap
// below 0.005 does not trigger this.
void TPorostyPoKategoriichMN::WriteRecords(TSummaryRecordWriter& out) {
  for (TElement* e : Prvky()) {
    auto& row = *static_cast<TPorostyPoKategoriich*>(e);
    out.Record(row, "Vkládám " + row.NKategorie + " " + std::to_string(row.NOdd) + " " + row.NDil + " " + row.NPor);
    if (row.NPrekryv >= 0.005) out.Table().FieldByName("PLOCHA").Clear();
  }
}
