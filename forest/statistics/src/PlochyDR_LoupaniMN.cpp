// The bark-peeling and imission summaries.
#include "statistics/PlochyDR_LoupaniMN.h"

#include <algorithm>

#include "db/Table.h"
#include "forest/PlanHierarchy.h"
#include "framework/Utilities.h"
#include "rtl/Numbers.h"

// Only the species code is registered by name. The area and stock arrays, with one cell for each
// age class, are not reachable that way, so WriteRecords handles them itself.
const TClassInfo& TPlochyDR_Loupani::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPlochyDR_Loupani>("TPlochyDR_Loupani", &TSouhrnnyRadek::StaticClass(), "Souhrny")
          .field("nDR_ZKR", &TPlochyDR_Loupani::nDR_ZKR);
  return info;
}

const TClassInfo& TPlochyDR_LoupaniMN::StaticClass() {
  return rtl::PlainClassInfo<TPlochyDR_LoupaniMN>("TPlochyDR_LoupaniMN", TSouhrnnaMnozina::StaticClass(), "Souhrny");
}

// Area and stock come in pairs, one pair for each imission class, beside PlochaZaPasmo, which
// collects area without regard to class. The names are used as text by the table card and by
// SumProperty.
const TClassInfo& TPlochyDR_IMISE::StaticClass() {
  using R = TPlochyDR_IMISE;
  static const TClassInfo info = rtl::ClassBuilder<R>("TPlochyDR_IMISE", &TSouhrnnyRadek::StaticClass(), "Souhrny")
                                     .field("nDR_ZKR", &R::nDR_ZKR)
                                     .field("nPAS_OHR", &R::nPAS_OHR)
                                     .field("nPlocha0", &R::nPlocha0)
                                     .field("nZasoba0", &R::nZasoba0)
                                     .field("nPlocha01", &R::nPlocha01)
                                     .field("nZasoba01", &R::nZasoba01)
                                     .field("nPlocha1", &R::nPlocha1)
                                     .field("nZasoba1", &R::nZasoba1)
                                     .field("nPlocha2", &R::nPlocha2)
                                     .field("nZasoba2", &R::nZasoba2)
                                     .field("nPlocha3a", &R::nPlocha3a)
                                     .field("nZasoba3a", &R::nZasoba3a)
                                     .field("nPlocha3b", &R::nPlocha3b)
                                     .field("nZasoba3b", &R::nZasoba3b)
                                     .field("nPlocha4a", &R::nPlocha4a)
                                     .field("nZasoba4a", &R::nZasoba4a)
                                     .field("nPlocha4b", &R::nPlocha4b)
                                     .field("nZasoba4b", &R::nZasoba4b)
                                     .field("PlochaZaPasmo", &R::PlochaZaPasmo);
  return info;
}

const TClassInfo& TPlochyDR_ImiseMN::StaticClass() {
  static const TClassInfo info =
      rtl::ClassBuilder<TPlochyDR_ImiseMN>("TPlochyDR_ImiseMN", &TSouhrnnaMnozina::StaticClass(), "Souhrny")
          .field("NascitPlochaZaPasmo", &TPlochyDR_ImiseMN::NascitPlochaZaPasmo);
  return info;
}

// ---------------------------------------------------------------- bark peeling

TPlochyDR_LoupaniMN::TPlochyDR_LoupaniMN() {
  SetElementClass(TPlochyDR_Loupani::StaticClass());
  PredponaName = "loup";
}

// Sums damaged area and stock by species and age class for one division. A species gets its row at
// its first matching damage record, so undamaged species do not appear.
void TPlochyDR_LoupaniMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN()))
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          // The last cell collects its own age class and all older ones; without the cap an old
          // storey would index beyond the arrays.
          const int32_t ageClass = std::min(et->GetVekovyStupen(), TPlochyDR_Loupani::kCells);
          // A storey of age 0 has no cell: its damage is not counted.
          if (ageClass < 1) continue;
          for (TDrevina* dr : ElementsOf<TDrevina>(et->GetDrevinaMN()))
            for (TPoskozeni* damage : ElementsOf<TPoskozeni>(dr->GetPoskozeniMN())) {
              // Other kinds of damage are left out; only records with code 26 enter this summary.
              if (damage->POSKOZ_D != 26) continue;
              const std::string species = dr->GetDR_ZKR();
              // The key is padded to three characters, so "SM" is stored under "SM ", while the
              // visible code stays as it was read.
              auto& row = Row<TPlochyDR_Loupani>(PadRight(species, 3, ' '));
              row.nDR_ZKR = species;
              const int32_t extent = damage->POSKOZ_R;
              // The extent is a percentage: an area of 1.5 with an extent of 20 adds 0.3. A
              // species with several matching records adds a share for each of them.
              row.Plocha[ageClass - 1] += dr->GetRedukovanaPlochaDrDleZasoby() * extent / 100;
              // Multiplied in 64 bits, because a stock of 30,000,000 with an extent of 100 gives
              // 3,000,000,000, more than an int32_t can hold.
              const int64_t product = static_cast<int64_t>(dr->GetDR_ZAS_CEL()) * extent;
              // Rounds each record before summing: a stock of 249 at 15 percent gives 37.35 and
              // adds 37. Two such records make 74, where rounding their sum would give 75.
              row.Zasoba[ageClass - 1] += rtl::ClampedRound32(static_cast<double>(product) / 100);
            }
        }
}

// Turns one species row into several table records, one for each age class with a noticeable
// amount. Cells are numbered from 1 in the table and from 0 in the arrays.
void TPlochyDR_LoupaniMN::WriteRecords(TSummaryRecordWriter& out) {
  for (TPlochyDR_Loupani* row : ElementsOf<TPlochyDR_Loupani>(this))
    for (int cell = 1; cell <= TPlochyDR_Loupani::kCells; ++cell) {
      const double area = row->Plocha[cell - 1];
      const int32_t stock = row->Zasoba[cell - 1];
      // Either figure is enough to keep the cell: stock 0 with area 0.5 is written, stock 0 with
      // area 0.001 is not.
      if (stock < 1 && area <= 0.001) continue;
      // Record comes first, as the three values set after it belong to the record it has started.
      out.Record(*row);
      out.Table().FieldByName("VEK_ST").SetAsInteger(cell);
      out.Table().FieldByName("ZASOBA").SetAsInteger(stock);
      out.Table().FieldByName("PLOCHA").SetAsFloat(area);
    }
}

// VEK_ST, ZASOBA and PLOCHA have no registered field behind them; WriteRecords sets them by these
// column names. Species and age class together form the index, since a species can have several
// records.
const TSummaryTableCard& TPlochyDR_LoupaniMN::TableCard() const {
  static const TSummaryTableCard card{
      "Loupani.db",
      {{"DR_ZKR", 'A', 3, "nDR_ZKR"}, {"VEK_ST", 'I', 0, ""}, {"ZASOBA", 'I', 0, ""}, {"PLOCHA", 'N', 0, ""}},
      "AAA",
      "DR_ZKR;VEK_ST",
      TIndexLine::WithIndex};
  return card;
}

// ---------------------------------------------------------------- imission classes

TPlochyDR_ImiseMN::TPlochyDR_ImiseMN() {
  SetElementClass(TPlochyDR_IMISE::StaticClass());
  PredponaName = "DR_Imise";
}

// Sums area and stock by protection zone and species. The zone is read from the stand and applies
// to all storeys below it.
void TPlochyDR_ImiseMN::ComputeDivision(TStatusControl*) {
  TOddeleni* odd = GetOddeleni();
  if (!ProvadetVypocet || !odd) return;
  for (TDilec* dil : ElementsOf<TDilec>(odd->GetDilecMN()))
    for (TPorost* por : ElementsOf<TPorost>(dil->GetPorostMN())) {
      const std::string zone = por->GetPAS_OHR();
      // Fixed widths keep the parts of the key apart: zone "B" with species "SM" gives "B-SM-".
      // The row itself shows the unpadded values.
      const std::string zoneKey = PadRight(zone, 2, '-');
      for (TPorostniSkupina* psk : ElementsOf<TPorostniSkupina>(por->GetPorostniSkupinaMN()))
        for (TEtaz* et : ElementsOf<TEtaz>(psk->GetEtazMN())) {
          const std::vector<TDrevina*> species = ElementsOf<TDrevina>(et->GetDrevinaMN());
          // A storey without species rows still belongs to the zone, so its whole area goes to a
          // row with the substitute code "-+-". It has no imission class, so the class columns are
          // not touched.
          if (species.empty()) {
            auto& row = Row<TPlochyDR_IMISE>(zoneKey + "-+-");
            row.nDR_ZKR = "-+-";
            row.nPAS_OHR = zone;
            row.PlochaZaPasmo += et->ETAZ_PP;
            continue;
          }
          for (TDrevina* dr : species) {
            const std::string code = dr->GetDR_ZKR();
            auto& row = Row<TPlochyDR_IMISE>(zoneKey + PadRight(code, 3, '-'));
            row.nDR_ZKR = code;
            row.nPAS_OHR = zone;
            // ZAST is the species' share in percent: 60 of a storey area of 2.0 adds 1.2. This
            // happens before the class is looked at, so species with an unknown class count here
            // as well.
            row.PlochaZaPasmo += dr->ZAST * et->ETAZ_PP / 100;
            const std::string imise = dr->GetIMISE();
            // The two pointers are set together by the chain below, so testing one of them is
            // enough.
            double* area = nullptr;
            int32_t* stock = nullptr;
            // Blank text counts as class 0, and spaces are ignored for this test only; the other
            // classes must match exactly, including the small letter in "3a".
            if (RemoveSpaces(imise).empty() || RemoveSpaces(imise) == "0") area = &row.nPlocha0, stock = &row.nZasoba0;
            else if (imise == "0/1") area = &row.nPlocha01, stock = &row.nZasoba01;
            else if (imise == "1") area = &row.nPlocha1, stock = &row.nZasoba1;
            else if (imise == "2") area = &row.nPlocha2, stock = &row.nZasoba2;
            else if (imise == "3a") area = &row.nPlocha3a, stock = &row.nZasoba3a;
            else if (imise == "3b") area = &row.nPlocha3b, stock = &row.nZasoba3b;
            else if (imise == "4a") area = &row.nPlocha4a, stock = &row.nZasoba4a;
            else if (imise == "4b") area = &row.nPlocha4b, stock = &row.nZasoba4b;
            // Text that matches no class adds nothing to the class columns.
            if (!area) continue;
            *area += dr->GetRedukovanaPlochaDrDleZasoby();
            *stock += dr->GetDR_ZAS_CEL();
          }
        }
    }
}

// Adds up the field over the rows by its registered name, so the text must match the one in
// StaticClass.
double TPlochyDR_ImiseMN::SumPlochaZaPasmo() { return SumProperty("PlochaZaPasmo"); }

// The figures for class 0 and PlochaZaPasmo stay in the rows and have no column here. The card is
// built by a function called on the spot, because one label has to be changed before it becomes
// constant.
const TSummaryTableCard& TPlochyDR_ImiseMN::TableCard() const {
  static const TSummaryTableCard card = [] {
    TSummaryTableCard c{"imiseDr.db",
                        {{"PAS_OHR", 'A', 2, "nPAS_OHR"},
                         {"DR_ZKR", 'A', 3, "nDR_ZKR"},
                         {"ZASOBA01", 'I', 0, "nZasoba01"},
                         {"PLOCHA01", 'N', 0, "nPlocha01"},
                         {"ZASOBA1", 'I', 0, "nZasoba1"},
                         {"PLOCHA1", 'N', 0, "nPlocha1"},
                         {"ZASOBA2", 'I', 0, "nZasoba2"},
                         {"PLOCHA2", 'N', 0, "nPlocha2"},
                         {"ZASOBA3a", 'I', 0, "nZasoba3a"},
                         {"PLOCHA3a", 'N', 0, "nPlocha3a"},
                         {"ZASOBA3b", 'I', 0, "nZasoba3b"},
                         {"PLOCHA3b", 'N', 0, "nPlocha3b"},
                         {"ZASOBA4a", 'I', 0, "nZasoba4a"},
                         {"PLOCHA4a", 'N', 0, "nPlocha4a"},
                         {"ZASOBA4b", 'I', 0, "nZasoba4b"},
                         {"PLOCHA4b", 'N', 0, "nPlocha4b"}},
                        "AAA",
                        "PAS_OHR;DR_ZKR",
                        TIndexLine::WithIndex};
    c.LineLabels[2] = "ImiseDr.db";
    return c;
  }();
  return card;
}
