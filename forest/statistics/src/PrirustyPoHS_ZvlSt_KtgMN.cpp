// The increments by main category and management set.
#include "statistics/PrirustyPoHS_ZvlSt_KtgMN.h"

#include "db/Table.h"
#include "forest/ModelSwitches.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"

const TClassInfo& TPrirustyPoHS_ZvlSt_Ktg::StaticClass() {
  using R = TPrirustyPoHS_ZvlSt_Ktg;
  static const TClassInfo info =
      rtl::ClassBuilder<R>("TPrirustyPoHS_ZvlSt_Ktg", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("NHS", &R::NHS)
          .field("NZvlSt", &R::NZvlSt)
          .field("NKtg", &R::NKtg)
          .field("NCPP", &R::NCPP)
          .field("NPMP", &R::NPMP)
          .field("NCBP", &R::NCBP)
          .field("NPrPlo", &R::NPrPlo)
          .field("NSumVek", &R::NSumVek)
          .read("NPrumVek", &R::GetNPrumVek)
          .read("KtgZvlStHs", &R::GetKtgZvlStHs);
  return info;
}

// Mean age weighted by reduced area: 2 at 50 years and 1 at 80 years give 180 / 3 = 60. Below an
// area of 0.002 the result is 0, which also covers a row with no area.
double TPrirustyPoHS_ZvlSt_Ktg::GetNPrumVek() const { return NPrPlo < 0.002 ? 0.0 : NSumVek / NPrPlo; }

// A text for ordering rows by category, then NZvlSt, then set. Zeros on the left make numbers of
// different length compare correctly as text: set 41 becomes "0041" and so comes before "0123".
std::string TPrirustyPoHS_ZvlSt_Ktg::GetKtgZvlStHs() const {
  return PadLeft(NKtg, 15, '0') + PadLeft(NZvlSt, 15, '0') + PadLeft(std::to_string(NHS), 4, '0');
}

const TClassInfo& TPrirustyPoHS_ZvlSt_KtgMN::StaticClass() {
  return rtl::PlainClassInfo<TPrirustyPoHS_ZvlSt_KtgMN>("TPrirustyPoHS_ZvlSt_KtgMN", TSouhrnnaMnozina::StaticClass(),
                                                       "Souhrny");
}

TPrirustyPoHS_ZvlSt_KtgMN::TPrirustyPoHS_ZvlSt_KtgMN() {
  SetElementClass(TPrirustyPoHS_ZvlSt_Ktg::StaticClass());
  PredponaName = "Prirusty";
}

// Adds up the increments of the single species into rows. The category comes from the stand and
// the set from the storey, so one stand can feed several rows. A stand with several categories is
// counted once, under its main one.
void TPrirustyPoHS_ZvlSt_KtgMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      const std::string category = por->GetHlavniKATEGORIE();
      const std::string categoryKey = PadRight(category, 3, '-');
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN()))
          for (TDrevina* dr : ElementsOf<TDrevina>(et->GetDrevinaMN())) {
            // The key holds just the two values that divide the rows: category "10" and set 41
            // give "10---41".
            const std::string key = categoryKey + PadLeft(std::to_string(et->HS), 4, '-');
            // Selects the row by key and makes it when there is none. This needs the selection of
            // an unknown key to leave no current element; otherwise the values would go to the row
            // used before.
            SetJmenoAktualnihoPrvku(key);
            if (!GetAktualniPrvek()) SetNovyPrvek(key);
            auto& row = *static_cast<TPrirustyPoHS_ZvlSt_Ktg*>(GetAktualniPrvek());
            row.NHS = et->HS;
            // NZvlSt is no part of the key and is kept empty, so the ZVL_STAT column stays blank
            // although it belongs to the index.
            row.NZvlSt.clear();
            row.NKtg = category;
            row.NCBP += dr->GetBeznyPrirSkut();
            row.NPMP += dr->GetPMPSkut();
            row.NCPP += dr->GetCPPSkut();
            // The reduced area is both summed and used as the weight of the age. The two sums must
            // grow together, since GetNPrumVek divides one by the other; a mean stored here could
            // not be added to.
            const double reduced = dr->GetRedukovanaPlocha();
            row.NPrPlo += reduced;
            row.NSumVek += reduced * et->VEK;
          }
    }
}

const TSummaryTableCard& TPrirustyPoHS_ZvlSt_KtgMN::TableCard() const {
  // Built once in a function of its own, because one line label has to be changed after the card
  // is put together and the finished card is constant.
  static const TSummaryTableCard card = [] {
    TSummaryTableCard c{"Prirust.db",
                        {{"KATEGORIE", 'A', 4, "NKtg"},
                         {"ZVL_STAT", 'A', 3, "NZvlSt"},
                         {"HS", 'I', 0, "NHS"},
                         {"CPP", 'N', 0, "NCPP"},
                         {"PMP", 'N', 0, "NPMP"},
                         {"CBP", 'N', 0, "NCBP"},
                         {"PrPlo", 'N', 0, "NPrPlo"},
                         {"SumVek", 'N', 0, "NSumVek"},
                         {"PrumVek", 'N', 0, "NPrumVek"},
                         // Not a row value: the switch at writing time.
                         {"Bez_Kury", 'A', 3, ""}},
                        "Vobi",
                        "KATEGORIE;ZVL_STAT;HS",
                        TIndexLine::WithIndex};
    // The opening line has two blanks after its word.
    c.LineLabels[2] = " Prirust.db";
    return c;
  }();
  return card;
}

void TPrirustyPoHS_ZvlSt_KtgMN::WriteRecords(TSummaryRecordWriter& out) {
  // Read once before the loop, so that the whole table carries the same value.
  const std::string bezKury = ModelSwitches().ObjemyBezKury ? "ANO" : "NE";
  for (TElement* e : Prvky()) {
    auto& row = *static_cast<TPrirustyPoHS_ZvlSt_Ktg*>(e);
    out.Record(row, "Vkládám " + std::to_string(row.NHS) + " " + row.NZvlSt + " " + row.NKtg);
    // The column has no property behind it, so Record cannot supply the value and it is set by
    // hand after the row's own columns.
    out.Table().FieldByName("Bez_Kury").SetAsString(bezKury);
  }
}
